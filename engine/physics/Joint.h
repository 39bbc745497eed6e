#pragma once
/// Joints between a body and another body (or the world), and the value types they are configured with.
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class btTypedConstraint;
class btRigidBody;
class btTransform;
struct btJointFeedback;

namespace engine {

class Rigidbody;
class PhysicsWorld;
namespace physics_detail {
struct WorldImpl;
}

/// Angle limits in degrees, relative to the pose when the joint was made.
struct JointLimits {
  float min = 0;
  float max = 0;
  float bounciness = 0;
  float bounceMinVelocity = 0.2f;
  float contactDistance = 0;
  bool operator==(const JointLimits&) const = default;
};

/// A spring toward `targetPosition` (degrees).
struct JointSpring {
  float spring = 0;
  float damper = 0;
  float targetPosition = 0;
  bool operator==(const JointSpring&) const = default;
};

/// A motor driving toward `targetVelocity` (degrees per second) with at most `force`.
struct JointMotor {
  float targetVelocity = 0;
  float force = 0;
  bool freeSpin = false;
  bool operator==(const JointMotor&) const = default;
};

/// One angle limit of a character joint (degrees).
struct SoftJointLimit {
  float limit = 0;
  float bounciness = 0;
  float contactDistance = 0;
  bool operator==(const SoftJointLimit&) const = default;
};

/// Makes a character joint's limits soft: past the limit a spring pulls back.
struct SoftJointLimitSpring {
  float spring = 0;
  float damper = 0;
  bool operator==(const SoftJointLimitSpring&) const = default;
};

/// A joint sits on an object with a Rigidbody (one is added when missing) and ties it to `connectedBody`, or
/// to the world when that is empty. The settings are public fields, as content writes them; changes take
/// effect at the next physics step. Changing the anchor, axes, connected body or connected anchor re-makes
/// the joint from the current poses (limits count from there); other changes keep its rest pose.
///
/// When the force the joint carries exceeds breakForce, or its torque breakTorque, it breaks: it stops
/// acting at once, OnJointBreak(force) is sent to its object after the step, and the component is destroyed.
class Joint : public Component {
 public:
  ~Joint() override;

  Ref<Rigidbody> connectedBody;
  /// Joint position in the object's local space.
  Vec3 anchor{};
  /// Main axis in the object's local space.
  Vec3 axis{1, 0, 0};
  /// When set, connectedAnchor is computed so the joint starts where it is.
  bool autoConfigureConnectedAnchor = true;
  /// Joint position in the connected body's local space (world space without one).
  Vec3 connectedAnchor{};
  float breakForce = std::numeric_limits<float>::infinity();
  float breakTorque = std::numeric_limits<float>::infinity();
  /// Whether the two bodies still collide with each other.
  bool enableCollision = false;
  /// Scale of this body's inverse mass and inertia inside this joint (above 1: it yields less).
  float massScale = 1;
  /// The same for the connected body.
  float connectedMassScale = 1;

  /// Force and torque the joint applied on its body in the last step.
  Vec3 currentForce() const { return m_lastForce; }
  Vec3 currentTorque() const { return m_lastTorque; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  Joint() = default;
  /// Makes the constraint between the two bodies' centre-of-mass frames.
  virtual btTypedConstraint* CreateConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                              const btTransform& frameB) = 0;
  /// Applies limits, springs and motors to the constraint made by CreateConstraint.
  virtual void ApplySettings(btTypedConstraint* c) = 0;
  /// Second axis of the joint frame (perpendicular to `axis` after orthogonalising).
  virtual Vec3 SecondaryAxis() const;
  /// True when a setting that ApplySettings reads changed since the last call (and remembers the new values).
  virtual bool SettingsChanged() = 0;
  /// The live constraint, or nullptr while the joint is not simulated.
  btTypedConstraint* constraint() const { return m_constraint; }

 private:
  friend class PhysicsWorld;
  friend struct physics_detail::WorldImpl;
  struct Snapshot {
    Handle connected;
    Vec3 anchor, axis, secondary, connectedAnchor;
    bool autoConfigure;
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot TakeSnapshot() const;

  PhysicsWorld* m_world = nullptr;
  btTypedConstraint* m_constraint = nullptr;
  btJointFeedback* m_feedback = nullptr;
  Rigidbody* m_bodyA = nullptr;
  Rigidbody* m_bodyB = nullptr;
  bool m_registered = false;
  bool m_broken = false;
  bool m_frameDirty = true;
  bool m_collisionApplied = false;
  Snapshot m_snapshot{};
  float m_appliedMassScale = 1, m_appliedConnectedMassScale = 1;
  // Joint frames relative to each body's object (B: to the world without a connected body).
  Vec3 m_framePosA{}, m_framePosB{};
  Quat m_frameRotA{}, m_frameRotB{};
  Vec3 m_lastForce{}, m_lastTorque{};
};

// Content writes these value types as objects with their field names.
template <>
struct FieldCodec<JointLimits> {
  static std::string Name() { return "joint limits"; }
  static bool Read(JointLimits& v, const nlohmann::json& j, FieldReadContext& ctx);
  static nlohmann::json Write(const JointLimits& v);
};
template <>
struct FieldCodec<JointSpring> {
  static std::string Name() { return "joint spring"; }
  static bool Read(JointSpring& v, const nlohmann::json& j, FieldReadContext& ctx);
  static nlohmann::json Write(const JointSpring& v);
};
template <>
struct FieldCodec<JointMotor> {
  static std::string Name() { return "joint motor"; }
  static bool Read(JointMotor& v, const nlohmann::json& j, FieldReadContext& ctx);
  static nlohmann::json Write(const JointMotor& v);
};
template <>
struct FieldCodec<SoftJointLimit> {
  static std::string Name() { return "soft joint limit"; }
  static bool Read(SoftJointLimit& v, const nlohmann::json& j, FieldReadContext& ctx);
  static nlohmann::json Write(const SoftJointLimit& v);
};
template <>
struct FieldCodec<SoftJointLimitSpring> {
  static std::string Name() { return "soft joint limit spring"; }
  static bool Read(SoftJointLimitSpring& v, const nlohmann::json& j, FieldReadContext& ctx);
  static nlohmann::json Write(const SoftJointLimitSpring& v);
};

}  // namespace engine
