/*
 * Holds a body's settings and passes them to a Bullet rigid body, which the world steps. Mass and
 * flag setters store the value, mark it dirty and queue the body, so Bullet sees the change when
 * the world brings the body up to date; velocities, constraints, poses and forces act on the
 * Bullet body at once. Most calls first ask whether the body is in the world: if not, velocities
 * wait in pending fields, poses go to the transform, and forces are dropped. The object's frame
 * and Bullet's centre-of-mass frame differ, so pose calls convert between them.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

using namespace physics_detail;

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  // The world must let go of its references before the Bullet objects are freed. The body goes
  // before the compound because it points at its shape without owning it.
  if (m_world) m_world->impl().ForgetBody(this);
  delete m_body;
  delete m_compound;
}

void Rigidbody::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->impl().RegisterBody(this);
}

void Rigidbody::OnDisable() {
  // A body comes back at rest, as if made anew.
  m_pendingVelocity = {};
  m_pendingAngularVelocity = {};
  if (m_world) m_world->impl().UnregisterBody(this);
}

void Rigidbody::OnDestroy() {
  if (m_world) m_world->impl().ForgetBody(this);
}

void Rigidbody::OnTransformParentChanged() {
  // The order in which bodies write their transforms back depends on the hierarchy, so a new
  // parent makes it stale.
  if (m_registered && m_world) m_world->impl().writeOrderDirty = true;
}

// The flag is set even while the body is unregistered, so a change made then is not lost; only a
// registered body has a world queue to join.
void Rigidbody::MarkMassDirty() {
  m_massDirty = true;
  if (m_registered && m_world) m_world->impl().QueueBody(this);
}

void Rigidbody::SetMass(float mass) {
  // Bullet takes a mass of zero to mean a static body, so the floor keeps a body with mass 0 or
  // less movable.
  m_mass = std::max(mass, 1e-7f);
  MarkMassDirty();
}

void Rigidbody::SetDrag(float drag) {
  m_drag = std::max(drag, 0.0f);
  m_flagsDirty = true;
  if (m_registered && m_world) m_world->impl().QueueBody(this);
}

void Rigidbody::SetAngularDrag(float drag) {
  m_angularDrag = std::max(drag, 0.0f);
  m_flagsDirty = true;
  if (m_registered && m_world) m_world->impl().QueueBody(this);
}

void Rigidbody::SetUseGravity(bool use) {
  m_useGravity = use;
  m_flagsDirty = true;
  if (m_registered && m_world) m_world->impl().QueueBody(this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  // Setting the same value again queues nothing.
  if (m_isKinematic == kinematic) return;
  m_isKinematic = kinematic;
  m_flagsDirty = true;
  if (m_registered && m_world) m_world->impl().QueueBody(this);
}

void Rigidbody::ApplyConstraintsToBody() {
  if (!m_body) return;
  // A frozen axis gets factor 0 and a free one 1. Freezing position X and Y (2 | 4 = 6) gives the
  // linear factor (0, 0, 1), so a velocity of (3, 4, 5) becomes (0, 0, 5) below.
  auto axis = [this](RigidbodyConstraints f) { return HasFlag(m_constraints, f) ? btScalar(0) : btScalar(1); };
  btVector3 lin(axis(RigidbodyConstraints::FreezePositionX), axis(RigidbodyConstraints::FreezePositionY),
                axis(RigidbodyConstraints::FreezePositionZ));
  btVector3 ang(axis(RigidbodyConstraints::FreezeRotationX), axis(RigidbodyConstraints::FreezeRotationY),
                axis(RigidbodyConstraints::FreezeRotationZ));
  m_body->setLinearFactor(lin);
  m_body->setAngularFactor(ang);
  m_body->setLinearVelocity(m_body->getLinearVelocity() * lin);
  m_body->setAngularVelocity(m_body->getAngularVelocity() * ang);
  m_body->updateInertiaTensor();
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
  // Drops bits that name no axis: 131 (128 + 2 + 1) masked with 126 leaves 2, which freezes
  // position X.
  m_constraints = c & RigidbodyConstraints::FreezeAll;
  ApplyConstraintsToBody();
  Vec3 lin{HasFlag(m_constraints, RigidbodyConstraints::FreezePositionX) ? 0.f : 1.f,
           HasFlag(m_constraints, RigidbodyConstraints::FreezePositionY) ? 0.f : 1.f,
           HasFlag(m_constraints, RigidbodyConstraints::FreezePositionZ) ? 0.f : 1.f};
  Vec3 ang{HasFlag(m_constraints, RigidbodyConstraints::FreezeRotationX) ? 0.f : 1.f,
           HasFlag(m_constraints, RigidbodyConstraints::FreezeRotationY) ? 0.f : 1.f,
           HasFlag(m_constraints, RigidbodyConstraints::FreezeRotationZ) ? 0.f : 1.f};
  // The pending velocities get the same mask as the Bullet body's, so motion along an axis frozen
  // before the body joins the world is removed too.
  m_pendingVelocity = Scale(m_pendingVelocity, lin);
  m_pendingAngularVelocity = Scale(m_pendingAngularVelocity, ang);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode m) {
  m_collisionMode = m;
  m_flagsDirty = true;
  if (m_registered && m_world) m_world->impl().QueueBody(this);
}

void Rigidbody::SetSleepThreshold(float t) {
  m_sleepThreshold = std::max(t, 0.0f);
  m_flagsDirty = true;
  if (m_registered && m_world) m_world->impl().QueueBody(this);
}

void Rigidbody::SetMaxAngularVelocity(float w) { m_maxAngularVelocity = std::max(w, 0.0f); }

// A centre set by code reads back at once, while the automatic one is the result of the last mass
// update.
Vec3 Rigidbody::centerOfMass() const { return m_autoCenter ? m_comPosition : m_manualCenter; }

void Rigidbody::SetCenterOfMass(Vec3 p) {
  m_autoCenter = false;
  m_manualCenter = p;
  MarkMassDirty();
}

void Rigidbody::ResetCenterOfMass() {
  m_autoCenter = true;
  MarkMassDirty();
}

Vec3 Rigidbody::worldCenterOfMass() const {
  // This is Bullet's own centre, so it follows SetCenterOfMass only once the queued mass change
  // has been applied.
  if (InWorld()) return FromBt(m_body->getCenterOfMassPosition());
  return transform()->position() + transform()->rotation() * centerOfMass();
}

void Rigidbody::SetInertiaTensor(Vec3 m) {
  m_autoInertia = false;
  // Bullet reads a zero moment as an axis that cannot be turned, so each moment is kept above
  // zero.
  m_manualInertia = {std::max(m.x, 1e-9f), std::max(m.y, 1e-9f), std::max(m.z, 1e-9f)};
  MarkMassDirty();
}

void Rigidbody::ResetInertiaTensor() {
  m_autoInertia = true;
  MarkMassDirty();
}

// A Bullet body can exist while unregistered, so both conditions are needed; SetVelocity chooses
// between the same two stores.
Vec3 Rigidbody::velocity() const { return m_body && m_registered ? FromBt(m_body->getLinearVelocity()) : m_pendingVelocity; }

void Rigidbody::SetVelocity(Vec3 v) {
  if (m_isKinematic) return;
  if (m_body && m_registered) {
    m_body->setLinearVelocity(ToBt(v) * m_body->getLinearFactor());
    // A non-zero velocity wakes the body, as a sleeping one would not move; setting zero leaves a
    // sleeper asleep.
    if (v.SqrLength() > 0) m_body->activate(true);
  } else {
    m_pendingVelocity = v;
  }
}

Vec3 Rigidbody::angularVelocity() const {
  return m_body && m_registered ? FromBt(m_body->getAngularVelocity()) : m_pendingAngularVelocity;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
  if (m_isKinematic) return;
  if (m_body && m_registered) {
    btVector3 v = ToBt(w) * m_body->getAngularFactor();
    // Scales the whole vector so that the axis of spin is kept: 10 rad/s with a limit of 7 is
    // multiplied by 0.7. The length is above zero whenever this runs, even with a limit of 0, so
    // the division is sound.
    if (v.length2() > m_maxAngularVelocity * m_maxAngularVelocity) v *= m_maxAngularVelocity / v.length();
    m_body->setAngularVelocity(v);
    if (w.SqrLength() > 0) m_body->activate(true);
  } else {
    m_pendingAngularVelocity = w;
  }
}

Vec3 Rigidbody::GetPointVelocity(Vec3 p) const {
  if (!InWorld()) return {};
  // Bullet wants the arm from the centre of mass, not a world point. Spinning at 2 rad/s about z
  // without linear motion, a point 1 m along x from the centre moves at 2 m/s along y.
  return FromBt(m_body->getVelocityInLocalPoint(ToBt(p) - m_body->getCenterOfMassPosition()));
}

Vec3 Rigidbody::position() const {
  if (!InWorld()) return transform()->position();
  return FromBt(m_world->impl().ObjectFrame(this).getOrigin());
}

Quat Rigidbody::rotation() const {
  if (!InWorld()) return transform()->rotation();
  return FromBt(m_world->impl().ObjectFrame(this).getRotation());
}

void Rigidbody::SetPosition(Vec3 p) {
  if (!InWorld()) {
    transform()->SetPosition(p);
    return;
  }
  WorldImpl& w = m_world->impl();
  btTransform frame = w.ObjectFrame(this);
  frame.setOrigin(ToBt(p));
  // Bullet places the centre of mass, so the object's frame is combined with the mass frame. An
  // unrotated object put at (2, 0, 0) with its centre at (0, 1, 0) gives a Bullet origin of (2, 1,
  // 0).
  btTransform t = frame * w.ComTransform(this);
  m_body->setCenterOfMassTransform(t);
  // Keeps Bullet's interpolation pose equal to the new one, so the jump is not taken for motion.
  m_body->setInterpolationWorldTransform(t);
  if (m_inBulletWorld) w.world->updateSingleAabb(m_body);
  m_body->activate(true);
  // Makes this pose win over a transform change made before the same step.
  m_poseSetByBody = true;
  w.aabbsStale = true;
}

void Rigidbody::SetRotation(Quat q) {
  if (!InWorld()) {
    transform()->SetRotation(q);
    return;
  }
  WorldImpl& w = m_world->impl();
  btTransform frame = w.ObjectFrame(this);
  // The origin of the object's frame stays, so the body turns about the object's pivot and its
  // centre of mass may shift.
  frame.setRotation(ToBt(q.Normalized()));
  btTransform t = frame * w.ComTransform(this);
  m_body->setCenterOfMassTransform(t);
  m_body->setInterpolationWorldTransform(t);
  if (m_inBulletWorld) w.world->updateSingleAabb(m_body);
  m_body->activate(true);
  m_poseSetByBody = true;
  w.aabbsStale = true;
}

// Only records the target; a later call before the step replaces it. Position and rotation have
// flags of their own, so either can be given alone.
void Rigidbody::MovePosition(Vec3 p) {
  m_movePosition = p;
  m_hasMovePosition = true;
}

void Rigidbody::MoveRotation(Quat q) {
  m_moveRotation = q.Normalized();
  m_hasMoveRotation = true;
}

void Rigidbody::AddForce(Vec3 f, ForceMode mode) {
  if (!InWorld() || m_isKinematic) return;
  btVector3 v = ToBt(f);
  switch (mode) {
    case ForceMode::Force: m_body->applyCentralForce(v); break;
    // Multiplying by the mass cancels Bullet's division by it: mass 2 and acceleration 3 apply a
    // force of 6.
    case ForceMode::Acceleration: m_body->applyCentralForce(v * m_mass); break;
    case ForceMode::Impulse: m_body->applyCentralImpulse(v); break;
    case ForceMode::VelocityChange: m_body->applyCentralImpulse(v * m_mass); break;
  }
  m_body->activate(true);
}

void Rigidbody::AddRelativeForce(Vec3 f, ForceMode mode) { AddForce(rotation() * f, mode); }

void Rigidbody::AddTorque(Vec3 t, ForceMode mode) {
  if (!InWorld() || m_isKinematic) return;
  btVector3 v = ToBt(t);
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
    // Mass-free modes: the torque that gives this angular acceleration (or velocity change).
    btMatrix3x3 basis = m_body->getWorldTransform().getBasis();
    // The moments are given along the principal axes, which are the axes of Bullet's body frame,
    // so the vector is turned into that frame, scaled per axis and turned back.
    btVector3 local = basis.transpose() * v;
    local = local * ToBt(m_inertia);
    v = basis * local;
  }
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration: m_body->applyTorque(v); break;
    case ForceMode::Impulse:
    case ForceMode::VelocityChange: m_body->applyTorqueImpulse(v); break;
  }
  m_body->activate(true);
}

void Rigidbody::AddRelativeTorque(Vec3 t, ForceMode mode) { AddTorque(rotation() * t, mode); }

void Rigidbody::AddForceAtPosition(Vec3 f, Vec3 p, ForceMode mode) {
  if (!InWorld() || m_isKinematic) return;
  btVector3 v = ToBt(f);
  // An arm that is not parallel to the force adds torque as well as a push.
  btVector3 rel = ToBt(p) - m_body->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: m_body->applyForce(v, rel); break;
    case ForceMode::Acceleration: m_body->applyForce(v * m_mass, rel); break;
    case ForceMode::Impulse: m_body->applyImpulse(v, rel); break;
    case ForceMode::VelocityChange: m_body->applyImpulse(v * m_mass, rel); break;
  }
  m_body->activate(true);
}

void Rigidbody::AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier, ForceMode mode) {
  if (!InWorld() || m_isKinematic) return;
  // The nearest point of the body's colliders to the blast.
  Vec3 nearest = worldCenterOfMass();
  float best = std::numeric_limits<float>::infinity();
  for (Collider* c : m_children) {
    Vec3 q = c->ClosestPoint(position);
    float d = (q - position).SqrLength();
    if (d < best) {
      best = d;
      nearest = q;
    }
  }
  float distance = std::sqrt(std::min(best, (nearest - position).SqrLength()));
  if (radius > 0 && distance > radius) return;
  // With radius 10 and distance 4, 0.6 of the force is left.
  float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
  // Shifts the origin for the direction only. A nearest point 3 m to the side with a modifier of 4
  // gives 3 sideways and 4 up, normalised to 0.6 and 0.8.
  Vec3 center = position - Vec3::Up() * upwardsModifier;
  Vec3 dir = nearest - center;
  // A blast on the nearest point has no direction of its own, so the push goes towards the centre
  // of mass, or straight up if that coincides as well.
  if (dir.SqrLength() < 1e-12f) dir = worldCenterOfMass() - center;
  if (dir.SqrLength() < 1e-12f) dir = Vec3::Up();
  AddForceAtPosition(dir.Normalized() * (force * falloff), nearest, mode);
}

bool Rigidbody::IsSleeping() const { return InWorld() && !m_isKinematic && !m_body->isActive(); }

void Rigidbody::Sleep() {
  // A body that may not deactivate is left alone before its velocities are cleared, or it would
  // stop without sleeping.
  if (!InWorld() || m_isKinematic || m_body->getActivationState() == DISABLE_DEACTIVATION) return;
  m_body->setLinearVelocity(btVector3(0, 0, 0));
  m_body->setAngularVelocity(btVector3(0, 0, 0));
  m_body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (InWorld()) m_body->activate(true);
}

// Properties set by name go through the same setters as code, so the same clamps and dirty marks
// apply.
GAPCAR_REFLECT(engine::Rigidbody, engine::Component) {
  t.Property<float>("mass", &Rigidbody::mass, &Rigidbody::SetMass);
  t.Property<float>("drag", &Rigidbody::drag, &Rigidbody::SetDrag);
  t.Property<float>("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag);
  t.Property<bool>("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity);
  t.Property<bool>("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetIsKinematic);
  t.Property<RigidbodyConstraints>("constraints", &Rigidbody::constraints, &Rigidbody::SetConstraints);
  t.Property<CollisionDetectionMode>("collisionDetectionMode", &Rigidbody::collisionDetectionMode,
                                     &Rigidbody::SetCollisionDetectionMode);
  t.Property<float>("sleepThreshold", &Rigidbody::sleepThreshold, &Rigidbody::SetSleepThreshold);
  t.Property<float>("maxAngularVelocity", &Rigidbody::maxAngularVelocity, &Rigidbody::SetMaxAngularVelocity);
  t.Method("ResetCenterOfMass", &Rigidbody::ResetCenterOfMass);
  t.Method("ResetInertiaTensor", &Rigidbody::ResetInertiaTensor);
  t.Method("WakeUp", &Rigidbody::WakeUp);
  t.DisallowMultiple();
}

}  // namespace engine
