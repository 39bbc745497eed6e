// Trigger and contact detection after the step, and the dispatch of physics events.
#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/physics/PhysicsInternal.h"

namespace engine::physics_detail {

namespace {

// The cast is unchecked, so T must be the type of the object whose handle was stored.
template <class T>
T* Resolve(Handle h) {
  return h.IsNull() ? nullptr : static_cast<T*>(ObjectDB::Resolve(h));
}

// A missing body becomes a null handle, which Resolve turns back into nullptr at delivery.
Handle BodyHandle(const Rigidbody* b) { return b ? b->GetHandle() : Handle{}; }

// Calls `call` on every component of an active object, guarding each; components added meanwhile wait for
// the next event, destroyed ones are skipped.
template <class F>
void SendTo(GameObject* go, const char* hook, F&& call) {
  if (!go || !go->activeInHierarchy()) return;
  const auto& comps = go->components();
  // Handles are copied up front because a callback may add or remove components and so change the
  // list being walked. Up to 16 fit on the stack; more go to the heap.
  Handle local[16];
  std::vector<Handle> many;
  size_t n = comps.size();
  Handle* hs = local;
  if (n > 16) {
    many.resize(n);
    hs = many.data();
  }
  for (size_t i = 0; i < n; ++i) hs[i] = comps[i]->GetHandle();
  for (size_t i = 0; i < n; ++i) {
    // Checked again before each component, since an earlier callback may have switched the object
    // off.
    if (!go->activeInHierarchy()) return;
    auto* c = static_cast<Component*>(ObjectDB::Resolve(hs[i]));
    if (!c || c->gameObject() != go) continue;
    try {
      // Each call has its own guard, so one throwing component doesn't keep the event from the
      // others.
      call(c);
    } catch (const std::exception& e) {
      spdlog::error("{}: {}.{} threw: {}", go->Path(), c->GetTypeName(), hook, e.what());
    } catch (...) {
      spdlog::error("{}: {}.{} threw an unknown exception", go->Path(), c->GetTypeName(), hook);
    }
  }
}

// The collider's own object, then its body's object when that is another one.
template <class F>
void SendSide(Collider* self, Rigidbody* body, const char* hook, F&& call) {
  GameObject* own = self->gameObject();
  SendTo(own, hook, call);
  if (body && body->gameObject() != own) SendTo(body->gameObject(), hook, call);
}

const char* HookName(PendingEvent::Kind k) {
  switch (k) {
    case PendingEvent::TriggerEnter: return "OnTriggerEnter";
    case PendingEvent::TriggerStay: return "OnTriggerStay";
    case PendingEvent::TriggerExit: return "OnTriggerExit";
    case PendingEvent::CollisionEnter: return "OnCollisionEnter";
    case PendingEvent::CollisionStay: return "OnCollisionStay";
    case PendingEvent::CollisionExit: return "OnCollisionExit";
  }
  return "?";
}

// Gathers the static colliders whose tree boxes meet a query box. The leaf is kept so that single
// triggers can test against its box later; the cast to btDbvtProxy requires a dynamic tree
// broadphase.
struct StaticCollector : btBroadphaseAabbCallback {
  std::vector<NearStatic>* out;
  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == kTagStatic)
      out->push_back({static_cast<Collider*>(o->getUserPointer()), static_cast<const btDbvtProxy*>(proxy)->leaf});
    return true;
  }
};

}  // namespace

// ---- detection

bool WorldImpl::TriggerPassStillHolds() const {
  // Decides whether the last full trigger pass can be reused. Poses are matched to bodies by index
  // and compared exactly, so even the smallest movement of a body with child colliders forces a
  // new pass.
  if (triggerInputs != triggerPassInputs || triggerPassPoses.size() != bodies.size()) return false;
  for (size_t i = 0; i < bodies.size(); ++i) {
    const Rigidbody* b = bodies[i];
    if (b->InWorld() && !b->m_children.empty() && !(b->m_body->getWorldTransform() == triggerPassPoses[i])) return false;
  }
  return true;
}

// Marks each overlapping trigger pair as seen in this step, by renewing the last pass or by
// testing anew. Sweep then ends the pairs that were not marked, and the remaining records become
// enter or stay events.
void WorldImpl::CollectTriggers() {
  auto touch = [this](Collider* x, Rigidbody* bx, Collider* y, Rigidbody* by) {
    bool isNew;
    PairRecord& r = triggerPairs.Touch(x, y, step, isNew);
    // The record may hold the two colliders in the opposite order, so the bodies are assigned by
    // comparing with r.a; otherwise a callback could reach the wrong body.
    bool xFirst = r.a == x;
    r.bodyA = BodyHandle(xFirst ? bx : by);
    r.bodyB = BodyHandle(xFirst ? by : bx);
  };
  if (!triggers.empty() && TriggerPassStillHolds()) {
    // Nothing a trigger meets has moved: every pair of the last pass stays, and no other pair can have formed.
    for (PairRecord& r : triggerPairs.records()) {
      // The current step number keeps Sweep from ending the pair, and clearing `entered` makes it
      // report a stay.
      r.lastSeen = step;
      r.entered = false;
    }
  } else if (!triggers.empty()) {
    triggerPassInputs = triggerInputs;
    triggerPassPoses.resize(bodies.size());
    for (size_t i = 0; i < bodies.size(); ++i)
      if (bodies[i]->InWorld()) triggerPassPoses[i] = bodies[i]->m_body->getWorldTransform();
    for (Rigidbody* b : bodies) {
      if (!b->InWorld() || b->m_children.empty()) continue;
      btVector3 mn, mx;
      // Worked out once per body here, as the loop over triggers below tests each of them against
      // these boxes.
      b->m_compound->getAabb(b->m_body->getWorldTransform(), mn, mx);
      b->m_aabbMin = FromBt(mn);
      b->m_aabbMax = FromBt(mx);
    }
    // The statics near a body's triggers: one broadphase query per body, around all of its triggers. A trigger takes
    // those whose tree boxes its own box meets, in the order found: what a query of its own box would give, as the
    // tree's boxes enclose their leaves.
    std::vector<NearStatic>& nearby = nearbyStatics;
    nearby.clear();
    nearbyRanges.clear();
    auto staticsAround = [&](Rigidbody* b) -> const NearbyRange& {
      for (const NearbyRange& r : nearbyRanges)
        if (r.body == b) return r;
      // Needs at least one trigger on the body; the caller passes the body of the trigger it is
      // looking at.
      btVector3 mn = ToBt(b->m_triggers.front()->m_aabbMin), mx = ToBt(b->m_triggers.front()->m_aabbMax);
      for (const Collider* u : b->m_triggers) {
        mn.setMin(ToBt(u->m_aabbMin));
        mx.setMax(ToBt(u->m_aabbMax));
      }
      // Ranges are kept as indices because `nearby` may reallocate as it grows. If the first body
      // finds 3 statics and the second 2, their ranges are 0 to 3 and 3 to 5.
      const uint32_t begin = uint32_t(nearby.size());
      StaticCollector collect;
      collect.out = &nearby;
      broadphase->aabbTest(mn, mx, collect);
      return nearbyRanges.emplace_back(NearbyRange{b, begin, uint32_t(nearby.size())});
    };
    // Two triggers meet only when one of them is on a body: a static trigger looks at the body triggers after it.
    std::vector<uint32_t>& onBodies = bodyTriggers;
    onBodies.clear();
    for (size_t i = 0; i < triggers.size(); ++i)
      if (triggers[i]->m_body) onBodies.push_back(uint32_t(i));
    // Each pair of triggers is tested once, by the one with the lower index. With body triggers at
    // 1 and 3, static trigger 0 looks at 1 and 3, static trigger 2 looks at 3 alone, and the pair
    // 1 and 2 is left to trigger 1.
    for (size_t i = 0, nextOnBody = 0; i < triggers.size(); ++i) {
      while (nextOnBody < onBodies.size() && onBodies[nextOnBody] <= i) ++nextOnBody;
      Collider* t = triggers[i];
      Rigidbody* tb = t->m_body;
      btVector3 tmin = ToBt(t->m_aabbMin), tmax = ToBt(t->m_aabbMax);
      const btTransform& tt = t->m_object->getWorldTransform();
      for (Rigidbody* b : bodies) {
        // A trigger doesn't meet the solid colliders of its own body.
        if (b == tb || !b->InWorld() || b->m_children.empty()) continue;
        // The tests run from cheap to costly: the body's box, the layers, the child's box and last
        // the exact shapes.
        if (!TestAabbAgainstAabb2(tmin, tmax, ToBt(b->m_aabbMin), ToBt(b->m_aabbMax))) continue;
        const btTransform& bw = b->m_body->getWorldTransform();
        for (size_t k = 0; k < b->m_children.size(); ++k) {
          Collider* c = b->m_children[k];
          if (!LayersCollide(t->m_layer, c->m_layer)) continue;
          // m_children and the compound's child shapes must stay in the same order, since k
          // indexes both.
          btTransform cw = bw * b->m_compound->getChildTransform(int(k));
          btVector3 cmin, cmax;
          c->m_shape->getAabb(cw, cmin, cmax);
          if (!TestAabbAgainstAabb2(tmin, tmax, cmin, cmax)) continue;
          if (ShapesOverlap(t->m_shape, tt, c->m_shape, cw)) touch(t, tb, c, b);
        }
      }
      if (tb) {
        // A trigger on a body also meets static colliders.
        const NearbyRange& range = staticsAround(tb);
        const btDbvtVolume box = btDbvtVolume::FromMM(tmin, tmax);
        for (uint32_t k = range.begin; k < range.end; ++k) {
          if (!Intersect(nearby[k].leaf->volume, box)) continue;
          Collider* c = nearby[k].collider;
          if (!LayersCollide(t->m_layer, c->m_layer)) continue;
          if (ShapesOverlap(t->m_shape, tt, c->m_shape, c->m_object->getWorldTransform())) touch(t, tb, c, nullptr);
        }
      }
      // Two triggers of one body meet too: a part the player drags (its collider a trigger for the drag) stays a
      // child of the car's body while it looks for a slot trigger of the same body.
      auto meet = [&](Collider* u) {
        if (!LayersCollide(t->m_layer, u->m_layer)) return;
        if (!TestAabbAgainstAabb2(tmin, tmax, ToBt(u->m_aabbMin), ToBt(u->m_aabbMax))) return;
        if (ShapesOverlap(t->m_shape, tt, u->m_shape, u->m_object->getWorldTransform())) touch(t, tb, u, u->m_body);
      };
      if (tb) {
        for (size_t j = i + 1; j < triggers.size(); ++j) meet(triggers[j]);
      } else {
        for (size_t k = nextOnBody; k < onBodies.size(); ++k) meet(triggers[onBodies[k]]);
      }
    }
  }
  // Exits first: something that moved from one volume into another leaves before it arrives.
  triggerPairs.Sweep(step, [this](PairRecord& r) {
    // Events carry handles instead of pointers because a collider or body may be destroyed before
    // delivery.
    events.push_back({PendingEvent::TriggerExit, r.ha, r.hb, r.bodyA, r.bodyB, 0, 0, {}});
  });
  for (PairRecord& r : triggerPairs.records())
    events.push_back({r.entered ? PendingEvent::TriggerEnter : PendingEvent::TriggerStay, r.ha, r.hb, r.bodyA, r.bodyB,
                      0, 0, {}});
}

// Works in three stages: collect the touching points of all manifolds, group them by pair into the
// two contact arrays, then queue exits followed by enters and stays. The arrays have to last until
// dispatch, because the events refer to them by index.
void WorldImpl::CollectContacts() {
  struct Found {
    // An index rather than a pointer, since Touch may add records and move the existing ones while
    // points are still being collected.
    uint32_t record;
    ContactPoint view;  // seen from the record's `a`
  };
  static thread_local std::vector<Found> found;
  found.clear();
  contactsA.clear();
  contactsB.clear();
  const int manifolds = dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    if (n == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    for (int k = 0; k < n; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      // Bullet also keeps points whose surfaces are still slightly apart; those beyond the contact
      // offset don't count as touching.
      if (pt.getDistance() > kContactOffset) continue;
      // A body may carry several colliders, so the point's index is needed to find the one that
      // was hit.
      Collider* c0 = ColliderAt(o0, pt.m_index0);
      Collider* c1 = ColliderAt(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1 || !c0->m_registered || !c1->m_registered) continue;
      if (!LayersCollide(c0->m_layer, c1->m_layer)) continue;
      bool isNew;
      PairRecord& r = contactPairs.Touch(c0, c1, step, isNew);
      Rigidbody* ba = r.a->m_role == Collider::Role::Child ? r.a->m_body : nullptr;
      Rigidbody* bb = r.b->m_role == Collider::Role::Child ? r.b->m_body : nullptr;
      r.bodyA = BodyHandle(ba);
      r.bodyB = BodyHandle(bb);
      auto vel = [](const Rigidbody* b) {
        if (!b) return Vec3{};
        // By now the solver has already changed a dynamic body's velocity, so its speed from the
        // start of the step is used to report the impact. If `a` falls at (0,-5,0) onto a static
        // `b`, the relative velocity is 0 - (0,-5,0) = (0,5,0).
        return b->m_isKinematic ? FromBt(b->m_body->getLinearVelocity()) : b->m_stepStartVelocity;
      };
      r.relativeVelocity = vel(bb) - vel(ba);
      bool aIs0 = r.a == c0;
      btVector3 n0 = pt.m_normalWorldOnB;  // from body1 toward body0
      ContactPoint cp;
      cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5));
      // Turned where needed so that it points toward the record's `a`, whichever body Bullet
      // listed first.
      cp.normal = FromBt(aIs0 ? n0 : -n0);
      cp.separation = pt.getDistance();
      cp.thisCollider = r.a;
      cp.otherCollider = r.b;
      // The subtraction gives the record's index, which requires that r lies inside the records
      // vector.
      found.push_back({uint32_t(&r - contactPairs.records().data()), cp});
    }
  }
  // Group each pair's points (a pair may span manifolds).
  std::stable_sort(found.begin(), found.end(), [](const Found& x, const Found& y) { return x.record < y.record; });
  auto& recs = contactPairs.records();
  for (size_t i = 0; i < found.size(); ++i) {
    PairRecord& r = recs[found[i].record];
    if (i == 0 || found[i - 1].record != found[i].record) {
      // Sorted records 0, 0, 2 give record 0 the range starting at 0 with count 2, and record 2
      // the range starting at 2 with count 1.
      r.firstContact = uint32_t(contactsA.size());
      r.contactCount = 0;
    }
    const ContactPoint& a = found[i].view;
    contactsA.push_back(a);
    // The same point as `b` sees it. Both arrays grow together, so one start and count serve
    // either side.
    ContactPoint b = a;
    b.normal = -a.normal;
    b.thisCollider = a.otherCollider;
    b.otherCollider = a.thisCollider;
    contactsB.push_back(b);
    ++r.contactCount;
  }
  // Runs after the grouping, because removing records earlier could invalidate the indices held in
  // `found`.
  contactPairs.Sweep(step, [this](PairRecord& r) {
    events.push_back({PendingEvent::CollisionExit, r.ha, r.hb, r.bodyA, r.bodyB, 0, 0, {}});
  });
  for (PairRecord& r : contactPairs.records())
    events.push_back({r.entered ? PendingEvent::CollisionEnter : PendingEvent::CollisionStay, r.ha, r.hb, r.bodyA,
                      r.bodyB, r.firstContact, r.contactCount, r.relativeVelocity});
}

// ---- dispatch

void WorldImpl::Dispatch() {
  // Swapped out first: callbacks may queue exits and breaks for the next dispatch meanwhile.
  std::vector<PendingEvent>& list = toSend;
  list.clear();
  // Exits queued since the last dispatch go ahead of this step's events, so an old contact ends
  // before a new one is reported.
  list.swap(pendingExits);
  list.insert(list.end(), events.begin(), events.end());
  events.clear();
  std::vector<Break>& broken = breaksToSend;
  broken.clear();
  broken.swap(breaks);
  // Breaks are announced before any trigger or collision event. The joint is destroyed after its
  // callbacks, so handlers can still look at it.
  for (const Break& br : broken) {
    auto* j = Resolve<Joint>(br.joint);
    if (!j) continue;
    float force = br.force;
    SendTo(j->gameObject(), "OnJointBreak", [force](Component* c) { c->OnJointBreak(force); });
    Destroy(j);
  }
  // Callbacks can't disturb this loop, as exits they cause are queued in pendingExits and not in
  // `list`.
  for (const PendingEvent& e : list) Deliver(e);
  list.clear();
  broken.clear();
}

void WorldImpl::Deliver(const PendingEvent& e) {
  auto* a = Resolve<Collider>(e.a);
  auto* b = Resolve<Collider>(e.b);
  // If either collider is gone, the event is dropped for both sides.
  if (!a || !b) return;
  bool exit = e.kind == PendingEvent::TriggerExit || e.kind == PendingEvent::CollisionExit;
  if (!exit && (!a->m_registered || !b->m_registered)) return;  // went during this dispatch; its exit follows
  // These are the bodies recorded at detection, so an exit still reaches the body the collider
  // belonged to then.
  auto* ba = Resolve<Rigidbody>(e.bodyA);
  auto* bb = Resolve<Rigidbody>(e.bodyB);
  const char* hook = HookName(e.kind);
  switch (e.kind) {
    case PendingEvent::TriggerEnter:
      SendSide(a, ba, hook, [b](Component* c) { c->OnTriggerEnter(b); });
      SendSide(b, bb, hook, [a](Component* c) { c->OnTriggerEnter(a); });
      return;
    case PendingEvent::TriggerStay:
      SendSide(a, ba, hook, [b](Component* c) { c->OnTriggerStay(b); });
      SendSide(b, bb, hook, [a](Component* c) { c->OnTriggerStay(a); });
      return;
    case PendingEvent::TriggerExit:
      SendSide(a, ba, hook, [b](Component* c) { c->OnTriggerExit(b); });
      SendSide(b, bb, hook, [a](Component* c) { c->OnTriggerExit(a); });
      return;
    default:
      break;
  }
  // Each side gets a description of the other: forA names b's collider and body, and forB has the
  // velocity reversed. The game object is the body's where there is one, otherwise the collider's
  // own.
  Collision forA;
  forA.collider = b;
  forA.rigidbody = bb;
  forA.gameObject = bb ? bb->gameObject() : b->gameObject();
  forA.transform = forA.gameObject->transform();
  forA.relativeVelocity = e.relativeVelocity;
  Collision forB;
  forB.collider = a;
  forB.rigidbody = ba;
  forB.gameObject = ba ? ba->gameObject() : a->gameObject();
  forB.transform = forB.gameObject->transform();
  forB.relativeVelocity = -e.relativeVelocity;
  // Exits have a count of 0 and so show no contacts. The spans point into the world's arrays,
  // which the next CollectContacts clears, so a handler must copy any points it wants to keep.
  if (e.contactCount > 0 && e.firstContact + e.contactCount <= contactsA.size()) {
    forA.contacts = std::span<const ContactPoint>(contactsA.data() + e.firstContact, e.contactCount);
    forB.contacts = std::span<const ContactPoint>(contactsB.data() + e.firstContact, e.contactCount);
  }
  switch (e.kind) {
    case PendingEvent::CollisionEnter:
      SendSide(a, ba, hook, [&forA](Component* c) { c->OnCollisionEnter(forA); });
      SendSide(b, bb, hook, [&forB](Component* c) { c->OnCollisionEnter(forB); });
      break;
    case PendingEvent::CollisionStay:
      SendSide(a, ba, hook, [&forA](Component* c) { c->OnCollisionStay(forA); });
      SendSide(b, bb, hook, [&forB](Component* c) { c->OnCollisionStay(forB); });
      break;
    case PendingEvent::CollisionExit:
      SendSide(a, ba, hook, [&forA](Component* c) { c->OnCollisionExit(forA); });
      SendSide(b, bb, hook, [&forB](Component* c) { c->OnCollisionExit(forB); });
      break;
    default:
      break;
  }
}

// Forgets each trigger and contact pair of the collider. With queueExits the matching exits wait
// in pendingExits for the next Dispatch or FlushExitsFor; without it the pairs vanish silently.
void WorldImpl::PurgePairs(Collider* c, bool queueExits) {
  triggerPairs.Remove(c, [&](PairRecord& r) {
    if (queueExits) pendingExits.push_back({PendingEvent::TriggerExit, r.ha, r.hb, r.bodyA, r.bodyB, 0, 0, {}});
  });
  contactPairs.Remove(c, [&](PairRecord& r) {
    if (queueExits) pendingExits.push_back({PendingEvent::CollisionExit, r.ha, r.hb, r.bodyA, r.bodyB, 0, 0, {}});
  });
}

// Delivers the waiting exits that involve this collider at once, on either side of the pair. It
// must run while the collider's handle still resolves, or Deliver would drop them.
void WorldImpl::FlushExitsFor(Collider* c) {
  Handle h = c->GetHandle();
  std::vector<PendingEvent> now;
  std::erase_if(pendingExits, [&](const PendingEvent& e) {
    if (e.a != h && e.b != h) return false;
    now.push_back(e);
    return true;
  });
  // Delivery waits until the events have left pendingExits, because a callback may queue further
  // exits there.
  for (const PendingEvent& e : now) Deliver(e);
}

}  // namespace engine::physics_detail
