#pragma once
/// A ball joint with a twist limit about `axis` and two swing limits (about `swingAxis` and about the axis
/// perpendicular to both), each optionally soft.
#include "engine/physics/Joint.h"

namespace engine {

class CharacterJoint : public Joint {
 public:
  CharacterJoint();

  /// Second axis in the object's local space; swing 1 turns about it.
  Vec3 swingAxis{0, 1, 0};
  SoftJointLimitSpring twistLimitSpring;
  SoftJointLimit lowTwistLimit{-20, 0, 0};
  SoftJointLimit highTwistLimit{70, 0, 0};
  SoftJointLimitSpring swingLimitSpring;
  SoftJointLimit swing1Limit{40, 0, 0};
  SoftJointLimit swing2Limit{40, 0, 0};
  /// Accepted for content; the solver does not project.
  bool enableProjection = false;
  float projectionDistance = 0.1f;
  float projectionAngle = 180;

 protected:
  btTypedConstraint* CreateConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                      const btTransform& frameB) override;
  void ApplySettings(btTypedConstraint* c) override;
  Vec3 SecondaryAxis() const override { return swingAxis; }
  bool SettingsChanged() override;

 private:
  struct Applied {
    SoftJointLimitSpring twistSpring, swingSpring;
    SoftJointLimit lowTwist, highTwist, swing1, swing2;
    bool operator==(const Applied&) const = default;
  };
  Applied m_applied;
  bool m_appliedOnce = false;
};

}  // namespace engine
