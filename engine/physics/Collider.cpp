/*
 * Connects a collider to the physics world and answers geometric queries about it. Enabling
 * registers it with the current world; later edits only set flags and queue it there, so the
 * simulation objects are not touched by the setters. Queries work from the live transform and
 * reuse the simulated shape only while its scale, version and dirty flag still match, otherwise
 * they measure a temporary shape. They therefore also work on a collider that was never
 * registered.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

using namespace physics_detail;

Collider::~Collider() {
  // The world must drop its references before the object and shape are freed; the shape goes last
  // because the object points to it.
  if (m_world) m_world->impl().ForgetCollider(this);
  delete m_object;
  delete m_shape;
}

void Collider::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->impl().RegisterCollider(this);
}

void Collider::OnDisable() {
  if (m_world) m_world->impl().UnregisterCollider(this);
}

void Collider::OnDestroy() {
  // The last moment the other side can still be told about this collider.
  if (m_world) m_world->impl().FlushExitsFor(this);
}

void Collider::OnTransformParentChanged() { MarkDirty(); }

void Collider::MarkDirty() {
  // An unregistered collider has no queue entry to make; m_shapeDirty stays set, so the queries
  // still notice the change.
  if (m_registered && m_world) m_world->impl().QueueCollider(this);
}

void Collider::ShapeChanged() {
  m_shapeDirty = true;
  MarkDirty();
}

void Collider::SetIsTrigger(bool trigger) {
  if (m_isTrigger == trigger) return;
  m_isTrigger = trigger;
  MarkDirty();
}

Rigidbody* Collider::attachedRigidbody() const {
  // Without a world to ask, the hierarchy gives the answer.
  if (!m_registered || !m_world) return GetComponentInParent<Rigidbody>();
  return m_world->impl().FindOwner(this);
}

void Collider::ShapePose(Vec3& position, Quat& rotation) const {
  // TransformPoint applies the object's scale to the centre, so BuildShape only has to scale the
  // shape around that centre.
  position = transform()->TransformPoint(ShapeCenter());
  rotation = transform()->rotation();
}

Vec3 Collider::ClosestPoint(Vec3 p) const {
  Vec3 pos;
  Quat rot;
  ShapePose(pos, rot);
  Vec3 scale = transform()->lossyScale();
  Vec3 local = rot.Inverse() * (p - pos);
  // Concave shapes keep the sign of the scale, since a mirrored mesh is a different surface;
  // others use its size, so (-2, 1, 1) becomes (2, 1, 1).
  Vec3 q = ClosestPointInShape(local, IsConcave() ? scale : Abs(scale));
  return pos + rot * q;
}

Bounds Collider::bounds() const {
  Vec3 pos;
  Quat rot;
  ShapePose(pos, rot);
  Vec3 scale = IsConcave() ? transform()->lossyScale() : Abs(transform()->lossyScale());
  btCollisionShape* shape = m_shape;
  std::unique_ptr<btCollisionShape> temp;
  if (!shape || m_shapeScale != scale || m_shapeDirty || m_shapeVersion != ShapeVersion()) {
    // Not simulated (yet): measure a shape made for the purpose.
    temp.reset(BuildShape(scale));
    shape = temp.get();
  }
  if (!shape) return {pos, {}};
  btVector3 mn, mx;
  shape->getAabb(MakeTransform(pos, rot), mn, mx);
  return Bounds::FromMinMax(FromBt(mn), FromBt(mx));
}

Vec3 Collider::ClosestPointOnBounds(Vec3 p) const {
  Bounds b = bounds();
  Vec3 mn = b.min(), mx = b.max();
  return {std::clamp(p.x, mn.x, mx.x), std::clamp(p.y, mn.y, mx.y), std::clamp(p.z, mn.z, mx.z)};
}

bool Collider::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance) const {
  float len = direction.Length();
  // Written as a negation so that a NaN distance is refused as well.
  if (len < 1e-12f || !(maxDistance > 0)) return false;
  Vec3 pos;
  Quat rot;
  ShapePose(pos, rot);
  Vec3 scale = IsConcave() ? transform()->lossyScale() : Abs(transform()->lossyScale());
  std::unique_ptr<btCollisionShape> temp;
  btCollisionShape* shape = m_shape;
  if (!shape || m_shapeScale != scale || m_shapeDirty || m_shapeVersion != ShapeVersion()) {
    temp.reset(BuildShape(scale));
    shape = temp.get();
  }
  if (!shape) return false;
  btCollisionObject probe;
  probe.setCollisionShape(shape);
  btTransform t = MakeTransform(pos, rot);
  probe.setWorldTransform(t);
  // The cap turns an infinite distance into a finite end point for Bullet.
  float dist = std::min(maxDistance, 1e5f);
  btVector3 from = ToBt(origin), to = ToBt(origin + direction / len * dist);
  btCollisionWorld::ClosestRayResultCallback cb(from, to);
  btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                  btTransform(btQuaternion::getIdentity(), to), &probe, shape, t, cb);
  // A hit at the very start of the ray counts as a miss, and `hit` is left untouched on every
  // false return.
  if (!cb.hasHit() || cb.m_closestHitFraction <= btScalar(1e-6)) return false;
  hit.collider = const_cast<Collider*>(this);
  hit.rigidbody = attachedRigidbody();
  hit.transform = hit.rigidbody ? hit.rigidbody->transform() : transform();
  hit.point = FromBt(cb.m_hitPointWorld);
  hit.normal = FromBt(cb.m_hitNormalWorld.normalized());
  // The fraction is relative to the capped length: 0.2 of a 50 unit ray gives 10.
  hit.distance = cb.m_closestHitFraction * dist;
  return true;
}

GAPCAR_REFLECT(engine::Collider, engine::Behaviour) {
  // Registered as properties so that loaded values pass through the setters, and a changed trigger
  // flag queues the collider.
  t.Property<bool>("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger);
  t.Property<PhysicMaterialPtr>("material", &Collider::material, &Collider::SetMaterial);
}

}  // namespace engine
