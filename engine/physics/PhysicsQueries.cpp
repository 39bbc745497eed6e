// Ray queries: solid colliders through Bullet's broadphase, triggers (kept out of Bullet) one by one.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/physics/PhysicsInternal.h"

namespace engine::physics_detail {

namespace {

// Rays that start inside a collider do not report it.
constexpr btScalar kStartFraction = btScalar(1e-6);
// Raycast clamps the distance to this, so an infinite maxDistance still gives Bullet a finite end
// point to interpolate towards.
constexpr float kMaxRayLength = 1e5f;

// An accepted hit. The fraction runs from 0 to 1 along the clamped segment, and the normal is in
// world space but is not normalised until FillHit.
struct Candidate {
  Collider* collider;
  btScalar fraction;
  btVector3 normal;
};

// A static collider or trigger is named by the object's user pointer. A body's pointer is the
// Rigidbody instead, so the child has to be found: Bullet's compound test marks its own child
// index with shape part -1.
Collider* ColliderOfRayHit(const btCollisionWorld::LocalRayResult& r, const btVector3& from, const btVector3& to) {
  const btCollisionObject* o = r.m_collisionObject;
  if (o->getUserIndex() != kTagBody) return static_cast<Collider*>(o->getUserPointer());
  if (r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart == -1)
    return ColliderAt(o, r.m_localShapeInfo->m_triangleIndex);
  // A triangle of a mesh child reports the triangle, not the child: find the mesh child by the hit point.
  btVector3 p = from.lerp(to, r.m_hitFraction);
  const auto* compound = static_cast<const btCompoundShape*>(o->getCollisionShape());
  Collider* fallback = nullptr;
  // Convex children report their index and were handled above, so only concave ones are
  // candidates. The first whose world box contains the hit point is taken, and the first mesh of
  // all serves when rounding leaves the point outside them.
  for (int i = 0; i < compound->getNumChildShapes(); ++i) {
    const btCollisionShape* s = compound->getChildShape(i);
    if (!s->isConcave()) continue;
    btVector3 mn, mx;
    s->getAabb(o->getWorldTransform() * compound->getChildTransform(i), mn, mx);
    auto* c = static_cast<Collider*>(s->getUserPointer());
    if (!fallback) fallback = c;
    if (p.x() >= mn.x() - 1e-3f && p.y() >= mn.y() - 1e-3f && p.z() >= mn.z() - 1e-3f && p.x() <= mx.x() + 1e-3f &&
        p.y() <= mx.y() + 1e-3f && p.z() <= mx.z() + 1e-3f)
      return c;
  }
  return fallback;
}

// Collects accepted hits: the nearest only, or the nearest per collider.
struct RayCollector : btCollisionWorld::RayResultCallback {
  int mask;
  bool all;
  btVector3 from, to;
  std::vector<Candidate>* hits;
  Candidate best{nullptr, 1, {}};

  // Bullet asks this before it tests a shape, so a static collider on an unwanted layer costs no
  // shape test.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == kTagStatic) {
      auto* c = static_cast<const Collider*>(o->getUserPointer());
      return (mask >> c->gameObject()->layer()) & 1;
    }
    if (o->getUserIndex() != kTagBody) return false;
    // Skip bodies with no collider on a wanted layer; the others are filtered per child hit.
    for (const Collider* c : static_cast<const Rigidbody*>(o->getUserPointer())->colliders())
      if ((mask >> c->gameObject()->layer()) & 1) return true;
    return false;
  }

  // The returned fraction is the limit Bullet clips further tests to. A rejected hit returns it
  // unchanged, so it cannot hide a collider behind it.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    Collider* c = ColliderOfRayHit(r, from, to);
    if (!c || !((mask >> c->gameObject()->layer()) & 1) || r.m_hitFraction <= kStartFraction) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (all) {
      // One entry per collider, at its nearest point: a mesh crossed at 0.6 and then at 0.4 ends
      // up with 0.4 and that triangle's normal.
      for (Candidate& h : *hits)
        if (h.collider == c) {
          if (r.m_hitFraction < h.fraction) h = {c, r.m_hitFraction, n};
          return m_closestHitFraction;
        }
      hits->push_back({c, r.m_hitFraction, n});
      m_collisionObject = r.m_collisionObject;
      return m_closestHitFraction;  // keep looking past this hit
    }
    if (r.m_hitFraction < m_closestHitFraction) {
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      best = {c, r.m_hitFraction, n};
    }
    return m_closestHitFraction;
  }
};

// Fraction of the segment where it enters the box (0 when it starts inside), or a value above 1 when it misses.
btScalar RayEntersAabb(const btVector3& from, const btVector3& to, const Vec3& mn, const Vec3& mx) {
  // Clips the segment against the box one axis at a time. From x = 0 to 10 against a box spanning
  // 2 to 4, the overlap is 0.2 to 0.4 and the result is 0.2.
  btScalar t0 = 0, t1 = 1;
  const btVector3 d = to - from;
  const Vec3 lo = mn, hi = mx;
  for (int i = 0; i < 3; ++i) {
    // A segment that does not move along this axis has no crossing to divide for; it misses unless
    // it already lies between the two planes.
    if (btFabs(d[i]) < btScalar(1e-12)) {
      if (from[i] < lo[i] || from[i] > hi[i]) return 2;
      continue;
    }
    btScalar a = (lo[i] - from[i]) / d[i], b = (hi[i] - from[i]) / d[i];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return 2;
  }
  return t0;
}

}  // namespace

void WorldImpl::FillHit(RaycastHit& out, Collider* c, const btVector3& from, const btVector3& to, float fraction,
                        const btVector3& normal) const {
  out.collider = c;
  // A static collider has no body to report. A trigger may stand alone, and then its m_body is
  // null and the hit's transform is the collider's own.
  out.rigidbody = (c->m_role == Collider::Role::Child || c->m_role == Collider::Role::Trigger) ? c->m_body : nullptr;
  out.transform = out.rigidbody ? out.rigidbody->transform() : c->transform();
  out.point = FromBt(from.lerp(to, fraction));
  out.normal = FromBt(normal.length2() > 0 ? normal.normalized() : normal);
  out.distance = fraction * (to - from).length();
}

bool WorldImpl::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, bool hitTriggers,
                        RaycastHit* hit, std::vector<RaycastHit>* all) {
  ++raycasts;
  struct Timed {
    double& total;
    std::chrono::steady_clock::time_point t0 = std::chrono::steady_clock::now();
    ~Timed() { total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(); }
  } timed{querySeconds};
  // Applies queued registrations and property changes but skips the transform pass, so objects
  // moved through their Transform are still found where the last full sync put them.
  Sync(false);
  // Step leaves the broadphase boxes behind the bodies, and the first ray after it refreshes them.
  // Steps without a ray query do not pay for this.
  if (aabbsStale) {
    world->updateAabbs();
    aabbsStale = false;
  }
  float len = direction.Length();
  // The negated comparison also turns away a NaN distance. The length test keeps the division
  // below from blowing up on a zero direction.
  if (len < 1e-12f || !(maxDistance > 0)) return false;
  float dist = std::min(maxDistance, kMaxRayLength);
  btVector3 from = ToBt(origin), to = ToBt(origin + direction / len * dist);

  std::vector<Candidate> hits;
  RayCollector cb;
  cb.mask = layerMask;
  cb.all = all != nullptr;
  cb.from = from;
  cb.to = to;
  cb.hits = &hits;
  world->rayTest(from, to, cb);
  if (hitTriggers) {
    btTransform tf(btQuaternion::getIdentity(), from), tt(btQuaternion::getIdentity(), to);
    for (Collider* t : triggers) {
      if (!((layerMask >> t->m_layer) & 1)) continue;
      // Nothing nearer than the best hit so far can come from a box the ray enters later.
      if (RayEntersAabb(from, to, t->m_aabbMin, t->m_aabbMax) > cb.m_closestHitFraction) continue;
      // This call goes straight to the shape and bypasses needsCollision, which is why the layer
      // is tested above. When gathering all hits the closest fraction stays at 1, so the box test
      // drops plain misses only.
      btCollisionWorld::rayTestSingle(tf, tt, t->m_object, t->m_shape, t->m_object->getWorldTransform(), cb);
    }
  }
  if (all) {
    // Bullet reports hits in tree order, not by distance. Equal fractions keep the order they were
    // found in.
    std::stable_sort(hits.begin(), hits.end(), [](const Candidate& x, const Candidate& y) { return x.fraction < y.fraction; });
    all->clear();
    for (const Candidate& h : hits) {
      RaycastHit r;
      FillHit(r, h.collider, from, to, float(h.fraction), h.normal);
      all->push_back(r);
    }
    return !hits.empty();
  }
  if (!cb.best.collider) return false;
  if (hit) FillHit(*hit, cb.best.collider, from, to, float(cb.best.fraction), cb.best.normal);
  return true;
}

}  // namespace engine::physics_detail

namespace engine {

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers, RaycastHit* hit) {
  // UseGlobal follows the world's own setting; a value other than these two leaves triggers out.
  bool withTriggers = triggers == QueryTriggerInteraction::Collide ||
                      (triggers == QueryTriggerInteraction::UseGlobal && m_queriesHitTriggers);
  return m_impl->Raycast(origin, direction, maxDistance, layerMask, withTriggers, hit, nullptr);
}

void PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                              QueryTriggerInteraction triggers, std::vector<RaycastHit>& out) {
  bool withTriggers = triggers == QueryTriggerInteraction::Collide ||
                      (triggers == QueryTriggerInteraction::UseGlobal && m_queriesHitTriggers);
  m_impl->Raycast(origin, direction, maxDistance, layerMask, withTriggers, nullptr, &out);
}

}  // namespace engine
