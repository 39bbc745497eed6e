#pragma once
/// A rigid body: puts its object (and the colliders on it and its children) under physics.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btRigidBody;
class btCompoundShape;

namespace engine {

class Collider;
class Joint;
class PhysicsWorld;
namespace physics_detail {
struct WorldImpl;
}

/// How AddForce and friends apply their vector.
enum class ForceMode {
  Force = 0,           ///< continuous force (N), uses mass; spread over the step
  Impulse = 1,         ///< instant impulse (N·s), uses mass
  VelocityChange = 2,  ///< instant velocity change, ignores mass
  Acceleration = 5,    ///< continuous acceleration, ignores mass
};

/// Per-axis freezes: positions in world axes, rotations about world axes (the car only turns about z, so
/// world and local axes agree for it). Bit values as content writes them.
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return RigidbodyConstraints(int(a) | int(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return RigidbodyConstraints(int(a) & int(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) { return RigidbodyConstraints(~int(a) & 126); }
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints f) { return (int(set) & int(f)) == int(f); }

enum class CollisionDetectionMode {
  Discrete = 0,
  Continuous = 1,
  ContinuousDynamic = 2,
  ContinuousSpeculative = 3,  ///< treated as ContinuousDynamic
};

/// The colliders on the body's object and on its children, down to a child with a body of its own, form one
/// compound shape; activating, deactivating, enabling, moving or re-parenting them updates it before the
/// next step. The mass is what the code sets; centre of mass and inertia follow the colliders (by volume)
/// unless set by code.
///
/// The body's transform is written after each physics step. A transform moved by code (or by a parent) is
/// pushed into the simulation before the next step: a teleport that keeps velocity. Position and rotation
/// set on the body itself act on the simulation at once and reach the transform after the next step.
class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return m_mass; }
  /// Mass in kg (at least 1e-7). Inertia scales with it unless set by code.
  void SetMass(float mass);
  float drag() const { return m_drag; }
  /// Linear damping: each step velocity is multiplied by 1 / (1 + dt · drag).
  void SetDrag(float drag);
  float angularDrag() const { return m_angularDrag; }
  void SetAngularDrag(float drag);
  bool useGravity() const { return m_useGravity; }
  void SetUseGravity(bool use);
  bool isKinematic() const { return m_isKinematic; }
  /// A kinematic body is moved only by code (transform, MovePosition), pushes dynamic bodies and ignores
  /// forces; it keeps its settings for when it becomes dynamic again.
  void SetIsKinematic(bool kinematic);
  RigidbodyConstraints constraints() const { return m_constraints; }
  /// Freezing an axis also zeroes the velocity along it.
  void SetConstraints(RigidbodyConstraints c);
  CollisionDetectionMode collisionDetectionMode() const { return m_collisionMode; }
  void SetCollisionDetectionMode(CollisionDetectionMode m);
  float sleepThreshold() const { return m_sleepThreshold; }
  /// Mass-normalised kinetic energy below which the body may sleep; 0 keeps it awake for good.
  void SetSleepThreshold(float t);
  float maxAngularVelocity() const { return m_maxAngularVelocity; }
  /// Radians per second (default 7).
  void SetMaxAngularVelocity(float w);

  /// Centre of mass in the object's local frame.
  Vec3 centerOfMass() const;
  void SetCenterOfMass(Vec3 localPoint);
  /// Back to the centre computed from the colliders.
  void ResetCenterOfMass();
  Vec3 worldCenterOfMass() const;
  /// Principal moments of inertia (kg·m²) and the rotation of their axes relative to the object.
  Vec3 inertiaTensor() const { return m_inertia; }
  Quat inertiaTensorRotation() const { return m_comRotation; }
  void SetInertiaTensor(Vec3 principalMoments);
  /// Back to the inertia computed from the colliders.
  void ResetInertiaTensor();

  Vec3 velocity() const;
  void SetVelocity(Vec3 v);
  /// Radians per second about world axes.
  Vec3 angularVelocity() const;
  void SetAngularVelocity(Vec3 w);
  /// Velocity of the body at a world point.
  Vec3 GetPointVelocity(Vec3 worldPoint) const;

  /// The simulated placement of the object (may run ahead of the transform until the next step).
  Vec3 position() const;
  void SetPosition(Vec3 p);
  Quat rotation() const;
  void SetRotation(Quat q);
  /// Moves the body at the next step: a kinematic body travels there (and pushes what it meets with the
  /// velocity this implies); a dynamic one is placed there.
  void MovePosition(Vec3 p);
  void MoveRotation(Quat q);

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vec3 localTorque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vec3 force, Vec3 worldPosition, ForceMode mode = ForceMode::Force);
  /// A push away from `position` applied at the point of the body's colliders nearest to it, falling off
  /// linearly to nothing at `radius` (radius 0: no fall-off). A positive `upwardsModifier` moves the
  /// explosion's centre down by that much for the direction only, which lifts the body.
  void AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  /// The colliders that currently make up the body (after the last sync).
  const std::vector<Collider*>& colliders() const { return m_children; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTransformParentChanged() override;

 private:
  friend class PhysicsWorld;
  friend struct physics_detail::WorldImpl;
  friend class Collider;
  friend class Joint;

  bool InWorld() const { return m_world && m_registered && m_body; }
  void MarkMassDirty();
  void ApplyConstraintsToBody();

  // Settings.
  float m_mass = 1;
  float m_drag = 0;
  float m_angularDrag = 0.05f;
  float m_sleepThreshold = 0.005f;
  float m_maxAngularVelocity = 7;
  bool m_useGravity = true;
  bool m_isKinematic = false;
  RigidbodyConstraints m_constraints = RigidbodyConstraints::None;
  CollisionDetectionMode m_collisionMode = CollisionDetectionMode::Discrete;
  bool m_autoCenter = true;
  bool m_autoInertia = true;
  Vec3 m_manualCenter{};
  Vec3 m_manualInertia{1, 1, 1};

  // Derived mass frame: the centre of mass and principal axes relative to the object.
  Vec3 m_comPosition{};
  Quat m_comRotation{};
  Vec3 m_inertia{1, 1, 1};

  // Simulation state.
  PhysicsWorld* m_world = nullptr;
  btRigidBody* m_body = nullptr;
  btCompoundShape* m_compound = nullptr;
  std::vector<Collider*> m_children;  // in compound child order
  std::vector<Collider*> m_triggers;  // trigger colliders attached to this body
  bool m_registered = false;
  bool m_inBulletWorld = false;
  bool m_bulletKinematic = false;
  bool m_massDirty = true;
  bool m_flagsDirty = true;
  bool m_queuedDirty = false;
  bool m_poseSetByBody = false;  // SetPosition/SetRotation this step: wins over a transform change
  bool m_hasMoveTarget = false;
  Vec3 m_movePosition{};
  Quat m_moveRotation{};
  bool m_hasMovePosition = false, m_hasMoveRotation = false;
  bool m_movedKinematic = false;  // a kinematic move this step: its transform follows after the step
  uint64_t m_transformVersion = ~uint64_t(0);
  int m_depth = 0;
  Vec3 m_pendingVelocity{}, m_pendingAngularVelocity{};
  Vec3 m_stepStartVelocity{};
  Vec3 m_aabbMin{}, m_aabbMax{};
};

}  // namespace engine
