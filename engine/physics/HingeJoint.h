#pragma once
/// A hinge: the bodies share the anchor and may only turn about the axis.
#include "engine/physics/Joint.h"

namespace engine {

class HingeJoint : public Joint {
 public:
  bool useLimits = false;
  /// min and max in degrees; min = max locks the hinge.
  JointLimits limits;
  bool useSpring = false;
  JointSpring spring;
  bool useMotor = false;
  JointMotor motor;

  /// Current angle in degrees from the rest pose.
  float angle() const;
  /// Current angular speed about the axis, degrees per second.
  float velocity() const;

 protected:
  btTypedConstraint* CreateConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                      const btTransform& frameB) override;
  void ApplySettings(btTypedConstraint* c) override;
  bool SettingsChanged() override;

 private:
  struct Applied {
    bool useLimits = false, useSpring = false, useMotor = false;
    JointLimits limits;
    JointSpring spring;
    JointMotor motor;
    bool operator==(const Applied&) const = default;
  };
  Applied m_applied;
  bool m_appliedOnce = false;
};

}  // namespace engine
