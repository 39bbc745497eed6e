/*
 * Keeps a Bullet simulation and the scene's transforms in agreement and advances them together.
 * Registering a component mostly just queues it; Sync later works through the queues and gives
 * each collider a role: static object, child of a body's compound shape, or trigger held outside
 * Bullet. Step syncs, runs Bullet once, writes the poses back, and then checks joints, gathers
 * overlaps and contacts, and dispatches events, in that order. Change versions stored on bodies
 * and colliders tell moves made by code from those the simulation wrote. Bullet places a body by
 * its centre of mass, so poses are converted through ComTransform and ObjectFrame in both
 * directions.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/Transform.h"
#include "engine/physics/MassScaleSolver.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

namespace physics_detail {

WorldImpl* g_world = nullptr;

namespace {

// The most recently constructed PhysicsWorld, as returned by Current.
PhysicsWorld* g_current = nullptr;

// Layer rules for each pair of compound children (and child against a static collider).
bool ChildPairFilter(const btCollisionShape* a, const btCollisionShape* b) {
  // EnsureShape stores the collider in the shape's user pointer. A shape without one lets the pair
  // through, so missing information does not remove contacts.
  auto* ca = static_cast<const Collider*>(a->getUserPointer());
  auto* cb = static_cast<const Collider*>(b->getUserPointer());
  if (!ca || !cb || !g_world) return true;
  return g_world->LayersCollide(ca->gameObject()->layer(), cb->gameObject()->layer());
}

// Static colliders are plain collision objects, not rigid bodies, and count as standing still. For
// a body, the point's offset from the centre of mass adds the part of the velocity that comes from
// turning.
btVector3 VelocityAt(const btCollisionObject* o, const btVector3& p) {
  const btRigidBody* rb = btRigidBody::upcast(o);
  return rb ? rb->getVelocityInLocalPoint(p - rb->getCenterOfMassPosition()) : btVector3(0, 0, 0);
}

// Friction and bounce from the two colliders' materials, static friction while the surfaces do not slide.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1,
                  int, int) {
  // Bullet calls this for new contact points on objects flagged for the custom material callback,
  // which both bodies and static colliders here are. A collider without a material uses the
  // default one.
  const Collider* c0 = ColliderOfWrapper(w0);
  const Collider* c1 = ColliderOfWrapper(w1);
  const PhysicMaterial& m0 = c0 && c0->sharedMaterial() ? *c0->sharedMaterial() : PhysicMaterial::Default();
  const PhysicMaterial& m1 = c1 && c1->sharedMaterial() ? *c1->sharedMaterial() : PhysicMaterial::Default();
  btVector3 rel = VelocityAt(w0->getCollisionObject(), cp.getPositionWorldOnA()) -
                  VelocityAt(w1->getCollisionObject(), cp.getPositionWorldOnB());
  const btVector3& n = cp.m_normalWorldOnB;
  // Removing the part along the normal leaves the sliding speed. A box landing at 3 units per
  // second with 0.01 of sideways motion is below kSlideSpeed and so gets static friction.
  btVector3 tangential = rel - n * rel.dot(n);
  bool sliding = tangential.length2() > kSlideSpeed * kSlideSpeed;
  cp.m_combinedFriction = PhysicMaterial::Combine(sliding ? m0.dynamicFriction : m0.staticFriction,
                                                  sliding ? m1.dynamicFriction : m1.staticFriction,
                                                  m0.frictionCombine, m1.frictionCombine);
  cp.m_combinedRestitution = PhysicMaterial::Combine(m0.bounciness, m1.bounciness, m0.bounceCombine, m1.bounceCombine);
  return true;
}

// Hands the solver the inverse of the joint's mass scales: a massScale of 2 gives 0.5. The lower
// clamp prevents a division by zero, and constraints that do not come from a Joint get default
// scales.
MassScaleSolver::Scales JointScales(const btTypedConstraint* c) {
  if (c->getUserConstraintType() != kJointConstraintType) return {};
  auto* j = static_cast<const Joint*>(const_cast<btTypedConstraint*>(c)->getUserConstraintPtr());
  if (!j) return {};
  return {1.0f / std::max(j->massScale, 1e-6f), 1.0f / std::max(j->connectedMassScale, 1e-6f)};
}

// Game-engine drag (v /= 1 + dt·drag per step) as Bullet's damping (v *= (1 - d)^dt).
float DampingFor(float drag, float dt) {
  // With drag 1 and dt 0.02 a step should keep 1 / 1.02 = 0.980 of the velocity. Raised to the
  // power 50 that is about 0.372, so the damping is 0.628, and Bullet's (1 - 0.628)^0.02 gives
  // 0.980 again. The result depends on dt, so Step reapplies the flags when dt changes.
  if (drag <= 0 || dt <= 0) return 0;
  float perStep = 1.0f / (1.0f + dt * drag);
  return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

// A root has depth 0. Sync sorts the write order by this, so parents are written before their
// children.
int Depth(const Transform* t) {
  int d = 0;
  for (const Transform* p = t->parent(); p; p = p->parent()) ++d;
  return d;
}

// Keeps the order of the remaining elements, which the body and collider passes follow; a value
// that is not in the list is ignored.
template <class T>
void EraseValue(std::vector<T*>& v, const T* x) {
  auto it = std::find(v.begin(), v.end(), x);
  if (it != v.end()) v.erase(it);
}

}  // namespace

// The child index matters for bodies alone, where it selects the compound's child; an index out of
// range gives null. Other objects stand for a single collider, whatever the index.
Collider* ColliderAt(const btCollisionObject* o, int childIndex) {
  if (o->getUserIndex() == kTagBody) {
    auto* compound = static_cast<const btCompoundShape*>(o->getCollisionShape());
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
    return static_cast<Collider*>(compound->getChildShape(childIndex)->getUserPointer());
  }
  return static_cast<Collider*>(o->getUserPointer());
}

// A mesh triangle or other temporary shape carries no collider, so the search climbs the wrappers
// until it reaches a shape that EnsureShape has marked.
const Collider* ColliderOfWrapper(const btCollisionObjectWrapper* w) {
  for (; w; w = w->m_parent)
    if (void* p = w->getCollisionShape()->getUserPointer()) return static_cast<const Collider*>(p);
  return nullptr;
}

// The returned reference lasts until the next call, since a new record may make the vector
// reallocate.
PairRecord& PairTable::Touch(Collider* a, Collider* b, uint32_t step, bool& isNew) {
  // Bullet may list a pair either way round. Ordering by serial keeps the earlier registered
  // collider as a, so the relative velocity has a stable sign.
  if (b->m_serial < a->m_serial) std::swap(a, b);
  uint32_t ia = a->GetHandle().index, ib = b->GetHandle().index;
  // The same key results for both orders: indices 7 and 3 put 3 in the high half and 7 in the low
  // half.
  uint64_t key = (uint64_t(std::min(ia, ib)) << 32) | std::max(ia, ib);
  auto it = m_index.find(key);
  if (it != m_index.end()) {
    PairRecord& r = m_records[it->second];
    isNew = false;
    if (r.lastSeen != step) {  // first sight this step (a pair is touched once per contact point)
      r.entered = false;
      r.lastSeen = step;
    }
    return r;
  }
  isNew = true;
  // The record's position is taken before it is appended, so it equals the index the new element
  // is about to get.
  m_index.emplace(key, uint32_t(m_records.size()));
  PairRecord& r = m_records.emplace_back();
  r.a = a;
  r.b = b;
  r.ha = a->GetHandle();
  r.hb = b->GetHandle();
  r.key = key;
  r.lastSeen = step;
  r.entered = true;
  return r;
}

// Dropping records shifts the ones behind them, so the stored positions have to be rebuilt before
// the next lookup.
void PairTable::Reindex() {
  m_index.clear();
  for (uint32_t i = 0; i < m_records.size(); ++i) m_index.emplace(m_records[i].key, i);
}

// ---- construction

void WorldImpl::MakeBulletWorld() {
  // The world holds raw pointers to the solver, broadphase and dispatcher, so it goes first and
  // they follow. Objects must have been taken out of the old world before this is called.
  world.reset();
  solver.reset();
  broadphase.reset();
  dispatcher.reset();
  // The configuration is only pools and algorithm makers, nothing a scene leaves behind; making it zeroes
  // megabytes of pools, most of a reload's physics cost, so one serves every world of the engine.
  if (!config) config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<MassScaleSolver>();
  solver->SetScaleLookup(&JointScales);
  world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  // Bullet now refreshes the boxes of active objects only. Code here that moves a static or
  // sleeping object therefore has to call updateSingleAabb itself.
  world->setForceUpdateAllAabbs(false);
  btContactSolverInfo& info = world->getSolverInfo();
  info.m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
  info.m_restitutionVelocityThreshold = 2.0f;  // slow impacts do not bounce, as in common game physics
  world->setGravity(ToBt(gravity));
  // Nothing is registered in the new world yet. RenewIfEmptied reads this to avoid rebuilding a
  // world that is still fresh.
  used = false;
  TriggerInputsChanged();
}

// Runs at the start of each registration, before the newcomer joins its list; afterwards the lists
// would no longer be empty and the old world would be kept.
void WorldImpl::RenewIfEmptied() {
  // The broadphase tree, its incremental optimiser and pair clean-up cursors outlive the objects in them, and
  // they decide the order contacts are solved in: a world that emptied (a level reloaded) starts as new, so
  // the same scene plays the same way every time.
  if (!used || !bodies.empty() || !colliders.empty() || !joints.empty()) return;
  MakeBulletWorld();
}

namespace {

/// Where a component sits in the hierarchy: the sibling indices from its root (roots by their place in the scene)
/// and its place among its object's components. Fixed by content, not by the order things were switched on.
std::vector<uint32_t> HierarchyKey(const Component* c) {
  // Built from the component up to the root and then reversed. Component 2 on child 1 of the root
  // at place 4 is pushed as 2, 1, 4 and compared as 4, 1, 2. A root without a scene counts as
  // place 0.
  std::vector<uint32_t> key;
  const GameObject* go = c->gameObject();
  const auto& comps = go->components();
  for (size_t i = 0; i < comps.size(); ++i)
    if (comps[i].get() == c) key.push_back(uint32_t(i));
  for (const Transform* t = go->transform(); t; t = t->parent()) {
    if (t->parent()) {
      key.push_back(uint32_t(t->GetSiblingIndex()));
    } else {
      uint32_t index = 0;
      if (const Scene* s = t->gameObject()->scene()) {
        const auto& objects = s->objects();
        for (size_t i = 0; i < objects.size(); ++i)
          if (objects[i].get() == t->gameObject()) index = uint32_t(i);
      }
      key.push_back(index);
    }
  }
  std::reverse(key.begin(), key.end());
  return key;
}

template <class T>
void SortByHierarchy(std::vector<T*>& v) {
  // Keys are computed once per element, since building one walks the hierarchy and a comparison
  // would otherwise repeat that walk many times.
  std::vector<std::pair<std::vector<uint32_t>, T*>> keyed;
  keyed.reserve(v.size());
  for (T* x : v) keyed.emplace_back(HierarchyKey(x), x);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < v.size(); ++i) v[i] = keyed[i].second;
}

}  // namespace

// Rebuilds the simulation from the registered components, in hierarchy order instead of
// registration order, since the order in which objects enter Bullet affects how contacts are
// solved. Components stay registered throughout.
void WorldImpl::Restart() {
  // Pending changes and transform moves are applied first, so the teardown starts from settled
  // roles and poses.
  Sync(true);
  // Constraints refer to Bullet bodies, so they leave the world before the bodies do.
  for (Joint* j : joints) {
    RemoveConstraint(j);
    j->m_frameDirty = true;
  }
  for (Collider* c : colliders) Detach(c);
  for (Rigidbody* b : bodies) {
    if (b->m_inBulletWorld) world->removeRigidBody(b->m_body);
    b->m_inBulletWorld = false;
  }
  MakeBulletWorld();
  // MakeBulletWorld cleared this, but the registered components are about to return to the new
  // world.
  used = true;
  SortByHierarchy(bodies);
  SortByHierarchy(colliders);
  // Detach queued bodies in the old order. The flags have to be cleared along with the lists, or
  // QueueBody and QueueCollider would take these items for queued and skip them.
  for (Rigidbody* b : dirtyBodies) b->m_queuedDirty = false;
  for (Collider* c : dirtyColliders) c->m_dirty = false;
  dirtyBodies.clear();
  dirtyColliders.clear();
  for (Rigidbody* b : bodies) {
    b->m_flagsDirty = true;
    b->m_massDirty = true;
    // With both kinematic values equal, ApplyBodyFlags sees a body that is merely absent from the
    // world and adds it without treating it as a switch.
    b->m_bulletKinematic = b->m_isKinematic;
    QueueBody(b);
  }
  for (Collider* c : colliders) QueueCollider(c);
  writeOrderDirty = true;
  Sync(true);
}

WorldImpl::WorldImpl(PhysicsWorld& o, Engine& e) : owner(o), engine(e) {
  // The world is made before the project settings are read, so it starts with the default gravity;
  // the end of this constructor sets the project's value.
  MakeBulletWorld();
  // By default each layer collides with all 32 layers.
  for (uint32_t& c : collides) c = ~0u;

  // These hooks are global to Bullet, so the world constructed last is the one they serve.
  gContactAddedCallback = &ContactAdded;
  gCompoundChildShapePairCallback = &ChildPairFilter;
  gCompoundCompoundChildShapePairCallback = &ChildPairFilter;
  g_world = this;

  // Project settings: gravity, layer pairs that never collide, named materials.
  const ProjectSettings& project = engine.project();
  // Used in error messages alone. A malformed entry is logged and skipped, leaving the defaults
  // and the valid entries in force.
  const std::string file = project.file.empty() ? std::string("project.json") : project.file.string();
  const nlohmann::json& raw = project.raw;
  if (raw.is_object() && raw.contains("physics")) {
    const auto& ph = raw["physics"];
    if (!ph.is_object()) {
      spdlog::error("{}:/physics: expected an object", file);
    } else {
      if (ph.contains("gravity")) {
        const auto& g = ph["gravity"];
        if (g.is_array() && g.size() == 3 && g[0].is_number() && g[1].is_number() && g[2].is_number())
          gravity = {g[0].get<float>(), g[1].get<float>(), g[2].get<float>()};
        else
          spdlog::error("{}:/physics/gravity: expected three numbers, got {}", file, g.dump());
      }
      if (ph.contains("ignoreCollisions")) {
        const auto& list = ph["ignoreCollisions"];
        if (!list.is_array()) {
          spdlog::error("{}:/physics/ignoreCollisions: expected a list of layer name pairs", file);
        } else {
          for (size_t i = 0; i < list.size(); ++i) {
            const auto& p = list[i];
            if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string()) {
              spdlog::error("{}:/physics/ignoreCollisions/{}: expected a pair of layer names, got {}", file, i, p.dump());
              continue;
            }
            int a = project.NameToLayer(p[0].get<std::string>());
            int b = project.NameToLayer(p[1].get<std::string>());
            // Both names are checked before the entry is dropped, so a pair with two unknown
            // layers reports both.
            for (int k = 0; k < 2; ++k) {
              if ((k == 0 ? a : b) < 0)
                spdlog::error("{}:/physics/ignoreCollisions/{}/{}: no layer named \"{}\"", file, i, k,
                              p[size_t(k)].get<std::string>());
            }
            if (a < 0 || b < 0) continue;
            // The rule is stored on both sides to keep the table symmetric: for layers 2 and 5,
            // bit 5 of collides[2] and bit 2 of collides[5] are cleared.
            collides[a] &= ~(1u << b);
            collides[b] &= ~(1u << a);
          }
        }
      }
      if (ph.contains("materials")) {
        const auto& mats = ph["materials"];
        if (!mats.is_object()) {
          spdlog::error("{}:/physics/materials: expected an object of material name to material", file);
        } else {
          for (auto& [name, m] : mats.items()) {
            auto mat = std::make_shared<PhysicMaterial>();
            std::string problem;
            if (!ReadPhysicMaterial(m, *mat, problem)) {
              spdlog::error("{}:/physics/materials/{}{}", file, name, problem);
              continue;
            }
            mat->name = name;
            materials[name] = mat;
          }
        }
      }
    }
  }
  world->setGravity(ToBt(gravity));
}

WorldImpl::~WorldImpl() {
  // Components normally leave before the world; any still here are cut loose.
  for (Joint* j : std::vector<Joint*>(joints)) {
    // The order matters: constraints go before the bodies they link, and colliders leave their
    // compounds while the bodies are still there. Clearing m_world stops a surviving component
    // from pointing at a world that is gone.
    RemoveConstraint(j);
    j->m_registered = false;
    j->m_world = nullptr;
  }
  for (Collider* c : std::vector<Collider*>(colliders)) {
    Detach(c);
    c->m_registered = false;
    c->m_world = nullptr;
  }
  for (Rigidbody* b : std::vector<Rigidbody*>(bodies)) {
    if (b->m_inBulletWorld) world->removeRigidBody(b->m_body);
    b->m_inBulletWorld = false;
    b->m_registered = false;
    b->m_world = nullptr;
  }
  world.reset();
  solver.reset();
  broadphase.reset();
  dispatcher.reset();
  config.reset();
  // A world constructed later may have installed itself here, and its hooks must survive this
  // one's destruction.
  if (g_world == this) {
    g_world = nullptr;
    gContactAddedCallback = nullptr;
    gCompoundChildShapePairCallback = nullptr;
    gCompoundCompoundChildShapePairCallback = nullptr;
  }
}

// ---- registration

void WorldImpl::QueueCollider(Collider* c) {
  // Sync looks at the collider queue only when this is raised. It is set ahead of the early
  // return, so a collider already queued still gets its pass.
  topologyDirty = true;
  if (c->m_dirty) return;
  c->m_dirty = true;
  dirtyColliders.push_back(c);
}

void WorldImpl::QueueBody(Rigidbody* b) {
  topologyDirty = true;
  if (b->m_queuedDirty) return;
  b->m_queuedDirty = true;
  dirtyBodies.push_back(b);
}

void WorldImpl::QueueSubtree(Transform* root) {
  // Run when the owner of colliders further down may have changed. Colliders of another world, or
  // not registered, are left alone.
  for (Collider* c : root->gameObject()->GetComponentsInChildren<Collider>(true))
    if (c->m_registered && c->m_world == &owner) QueueCollider(c);
}

void WorldImpl::RegisterCollider(Collider* c) {
  if (c->m_registered) return;
  RenewIfEmptied();
  used = true;
  c->m_world = &owner;
  c->m_registered = true;
  // The serial is given once and survives unregistering, so a collider switched off and on keeps
  // its side in PairTable::Touch.
  if (c->m_serial == 0) c->m_serial = nextSerial++;
  c->m_layer = c->gameObject()->layer();
  colliders.push_back(c);
  // The collider has no shape or role yet; ResolveCollider decides both at the next Sync.
  QueueCollider(c);
}

void WorldImpl::UnregisterCollider(Collider* c) {
  if (!c->m_registered) return;
  // Detach clears m_body, so pairs are purged first, while the collider still knows which body it
  // belonged to.
  PurgePairs(c, true);
  Detach(c);
  c->m_registered = false;
  EraseValue(colliders, c);
  // Taken out of the queue as well, or Sync would later follow a pointer to a collider that may no
  // longer exist.
  if (c->m_dirty) {
    c->m_dirty = false;
    EraseValue(dirtyColliders, c);
  }
}

// Goes further than unregistering: queued exits that name this collider on either side are dropped
// too, and its link to the world is cut.
void WorldImpl::ForgetCollider(Collider* c) {
  UnregisterCollider(c);
  PurgePairs(c, false);
  std::erase_if(pendingExits, [c](const PendingEvent& e) { return e.a == c->GetHandle() || e.b == c->GetHandle(); });
  c->m_world = nullptr;
}

void WorldImpl::RegisterBody(Rigidbody* b) {
  if (b->m_registered) return;
  RenewIfEmptied();
  used = true;
  b->m_world = &owner;
  if (!b->m_body) {
    b->m_compound = new btCompoundShape(true, 4);
    btRigidBody::btRigidBodyConstructionInfo ci(b->m_mass, nullptr, b->m_compound, btVector3(1, 1, 1));
    b->m_body = new btRigidBody(ci);
    b->m_body->setUserPointer(b);
    b->m_body->setUserIndex(kTagBody);
    b->m_body->setCollisionFlags(b->m_body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    // Gyroscopic terms would leak turning into frozen axes of asymmetric bodies.
    b->m_body->setFlags(b->m_body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  }
  // Velocities set while the body was not registered are handed over here and then cleared, so a
  // later registration does not apply them again.
  b->m_body->setLinearVelocity(ToBt(b->m_pendingVelocity));
  b->m_body->setAngularVelocity(ToBt(b->m_pendingAngularVelocity));
  b->m_pendingVelocity = b->m_pendingAngularVelocity = {};
  b->m_registered = true;
  // Bullet wants the centre of mass pose. An unrotated object at height 5 with its centre of mass
  // 1 above its origin is placed at height 6.
  b->m_body->setCenterOfMassTransform(MakeTransform(b->transform()->position(), b->transform()->rotation()) *
                                      ComTransform(b));
  // Recording the version keeps the next TransformPass from taking the current pose for a move and
  // teleporting the body.
  b->m_transformVersion = b->transform()->changeVersion();
  b->m_depth = Depth(b->transform());
  bodies.push_back(b);
  TriggerInputsChanged();
  writeOrderDirty = true;
  b->m_flagsDirty = true;
  b->m_massDirty = true;
  b->m_bulletKinematic = b->m_isKinematic;
  ApplyBodyFlags(b);
  QueueBody(b);
  // Colliders below now belong to this body instead of a body above or the static world.
  QueueSubtree(b->transform());
  for (Joint* j : joints) j->m_frameDirty = true;
}

void WorldImpl::UnregisterBody(Rigidbody* b) {
  if (!b->m_registered) return;
  // Constraints hold references to the Bullet body, so they are removed before it leaves the
  // world.
  for (Joint* j : joints)
    if (j->m_bodyA == b || j->m_bodyB == b) RemoveConstraint(j);
  // Its colliders move to the body above or become static.
  for (Collider* c : std::vector<Collider*>(b->m_children)) {
    // The loop runs over a copy, because Detach edits the body's own list. Choosing the new owner
    // waits for the next Sync, when this body is no longer registered and FindOwner passes it by.
    Detach(c);
    QueueCollider(c);
  }
  for (Collider* c : std::vector<Collider*>(b->m_triggers)) {
    Detach(c);
    QueueCollider(c);
  }
  // Catches colliders that point at the body without being in either list, such as excluded
  // meshes, for which Attach sets m_body and nothing else.
  for (Collider* c : colliders)
    if (c->m_body == b) {
      Detach(c);
      QueueCollider(c);
    }
  if (b->m_inBulletWorld) world->removeRigidBody(b->m_body);
  b->m_inBulletWorld = false;
  b->m_registered = false;
  EraseValue(bodies, b);
  TriggerInputsChanged();
  writeOrderDirty = true;
  // Has to come after the detaching above, since removing a child queues the body again.
  if (b->m_queuedDirty) {
    b->m_queuedDirty = false;
    EraseValue(dirtyBodies, b);
  }
}

void WorldImpl::ForgetBody(Rigidbody* b) {
  UnregisterBody(b);
  b->m_world = nullptr;
}

void WorldImpl::RegisterJoint(Joint* j) {
  if (j->m_registered) return;
  RenewIfEmptied();
  used = true;
  j->m_world = &owner;
  j->m_registered = true;
  // No constraint is made here. SyncJoint does that in the next full Sync, once the bodies
  // involved are in the world.
  j->m_frameDirty = true;
  joints.push_back(j);
  topologyDirty = true;
}

void WorldImpl::UnregisterJoint(Joint* j) {
  if (!j->m_registered) return;
  RemoveConstraint(j);
  j->m_registered = false;
  EraseValue(joints, j);
}

// ---- colliders

Rigidbody* WorldImpl::FindOwner(const Collider* c) const {
  // The search starts at the collider's own object, so the nearest registered body wins. Bodies
  // that are unregistered or belong to another world are passed over.
  for (Transform* t = c->transform(); t; t = t->parent())
    for (auto& comp : t->gameObject()->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->m_registered && rb->m_world == &owner) return rb;
  return nullptr;
}

void WorldImpl::ComputeLocalPose(const Collider* c, const Rigidbody* b, Vec3& p, Quat& q) const {
  // Local values only, so the pose relative to the body does not drift as the body moves.
  p = c->ShapeCenter();
  // Climbs from the collider to the body, applying scale, rotation and then offset at each level.
  // The body's own scale comes last because Bullet frames carry none: a child at (1, 0, 0) under a
  // body scaled by 2 ends at (2, 0, 0).
  q = Quat::Identity();
  const Transform* bt = b->transform();
  for (const Transform* t = c->transform(); t && t != bt; t = t->parent()) {
    p = t->localRotation() * Scale(t->localScale(), p) + t->localPosition();
    q = t->localRotation() * q;
  }
  p = Scale(bt->lossyScale(), p);
}

bool WorldImpl::EnsureShape(Collider* c, Vec3 scale) {
  // The shape depends on the scale and on the collider's shape version; while both match, the
  // existing one is kept.
  if (c->m_shape && !c->m_shapeDirty && scale == c->m_shapeScale && c->m_shapeVersion == c->ShapeVersion()) return true;
  // A compound keeps a raw pointer to its child shapes, so a child must be detached before its
  // shape is replaced, as ResolveCollider does.
  delete c->m_shape;
  c->m_shape = c->BuildShape(scale);
  c->m_shapeScale = scale;
  c->m_shapeVersion = c->ShapeVersion();
  c->m_shapeDirty = false;
  if (!c->m_shape) return false;
  // The contact, filter and ray callbacks find their way from a Bullet shape back to the collider
  // through this pointer.
  c->m_shape->setUserPointer(c);
  if (c->m_object) c->m_object->setCollisionShape(c->m_shape);
  return true;
}

// Takes the collider out of whatever its role put it in and leaves it with no role. Its shape and
// collision object stay allocated, so Attach can reuse them.
void WorldImpl::Detach(Collider* c) {
  if (c->m_role != Collider::Role::None) TriggerInputsChanged();
  switch (c->m_role) {
    case Collider::Role::Static:
      world->removeCollisionObject(c->m_object);
      EraseValue(statics, c);
      break;
    case Collider::Role::Child: {
      Rigidbody* b = c->m_body;
      int i = c->m_childIndex;
      // With children A, B, C, removing A makes Bullet move C to index 0. The list and C's stored
      // index must follow, or contacts would be credited to the wrong collider.
      b->m_compound->removeChildShapeByIndex(i);
      // The compound moved its last child into the gap; mirror it.
      b->m_children[size_t(i)] = b->m_children.back();
      b->m_children[size_t(i)]->m_childIndex = i;
      b->m_children.pop_back();
      b->m_compound->recalculateLocalAabb();
      b->m_massDirty = true;
      // A sleeping body would not notice that the shape it rested on is gone.
      b->m_body->activate(true);
      QueueBody(b);
      break;
    }
    case Collider::Role::Trigger:
      EraseValue(triggers, c);
      if (c->m_body) EraseValue(c->m_body->m_triggers, c);
      break;
    case Collider::Role::Excluded:
    case Collider::Role::None:
      break;
  }
  c->m_role = Collider::Role::None;
  c->m_body = nullptr;
  c->m_childIndex = -1;
}

// Expects a collider without a role, as Detach leaves it. The role is written at the very end, so
// a failed shape build leaves it at None.
void WorldImpl::Attach(Collider* c, Collider::Role role, Rigidbody* body, Vec3 scale) {
  TriggerInputsChanged();
  c->m_body = body;
  if (role == Collider::Role::Excluded) {
    // Logged once per collider, as the same collider may be resolved many times.
    if (!c->m_warnedConcave) {
      spdlog::error("{}: a non-convex MeshCollider on a non-kinematic Rigidbody is not simulated; make it convex or "
                    "the body kinematic",
                    c->gameObject()->Path());
      c->m_warnedConcave = true;
    }
    c->m_role = role;
    return;
  }
  if (!EnsureShape(c, scale)) {
    // The role stays None. TransformPass compares shape versions and resolves the collider again
    // once a mesh arrives.
    c->m_body = nullptr;
    return;  // nothing to collide with yet (a mesh collider without a mesh)
  }
  c->m_transformVersion = c->transform()->changeVersion();
  switch (role) {
    case Collider::Role::Static: {
      if (!c->m_object) c->m_object = new btCollisionObject();
      c->m_object->setCollisionShape(c->m_shape);
      c->m_object->setUserPointer(c);
      c->m_object->setUserIndex(kTagStatic);
      c->m_object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                     btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
      c->ShapePose(c->m_worldPosition, c->m_worldRotation);
      c->m_object->setWorldTransform(MakeTransform(c->m_worldPosition, c->m_worldRotation));
      // The mask leaves out static objects, so static colliders form no pairs with each other.
      world->addCollisionObject(c->m_object, btBroadphaseProxy::StaticFilter,
                                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      statics.push_back(c);
      btVector3 mn, mx;
      c->m_shape->getAabb(c->m_object->getWorldTransform(), mn, mx);
      // Sleeping bodies are not tested against something that appears beside them, so those in the
      // new box are woken.
      WakeBodiesIn(mn, mx);
      break;
    }
    case Collider::Role::Child: {
      ComputeLocalPose(c, body, c->m_localPosition, c->m_localRotation);
      // List and compound grow together, so position i in m_children is child i of the compound.
      // Detach and RebuildMass rely on this.
      c->m_childIndex = int(body->m_children.size());
      body->m_children.push_back(c);
      // Compound children are placed relative to the centre of mass, which is still the old one
      // here; RebuildMass places them anew once it has moved.
      body->m_compound->addChildShape(ComTransform(body).inverse() * MakeTransform(c->m_localPosition, c->m_localRotation),
                                      c->m_shape);
      body->m_massDirty = true;
      body->m_body->activate(true);
      QueueBody(body);
      break;
    }
    case Collider::Role::Trigger: {
      if (!c->m_object) c->m_object = new btCollisionObject();
      // The object is not added to the Bullet world. It holds the shape and pose that ray tests
      // need, while Bullet itself produces no contacts for it.
      c->m_object->setCollisionShape(c->m_shape);
      c->m_object->setUserPointer(c);
      c->m_object->setUserIndex(kTagTrigger);
      triggers.push_back(c);
      if (body) body->m_triggers.push_back(c);
      SetTriggerPose(c);
      break;
    }
    default:
      break;
  }
  c->m_role = role;
}

void WorldImpl::ResolveCollider(Collider* c) {
  c->m_dirty = false;
  if (!c->m_registered) return;
  // Trigger wins over everything else. A solid collider is static without a body and a child with
  // one, except that a non-convex mesh needs a kinematic body and is excluded otherwise.
  Rigidbody* ownerBody = FindOwner(c);
  Collider::Role want;
  if (c->m_isTrigger)
    want = Collider::Role::Trigger;
  else if (!ownerBody)
    want = Collider::Role::Static;
  else
    want = c->IsConcave() && !ownerBody->m_isKinematic ? Collider::Role::Excluded : Collider::Role::Child;
  Vec3 scale = Abs(c->transform()->lossyScale());
  if (c->IsConcave()) scale = c->transform()->lossyScale();  // mirrored meshes keep their sign
  bool shapeOk = c->m_shape && !c->m_shapeDirty && scale == c->m_shapeScale && c->m_shapeVersion == c->ShapeVersion();
  // Owner, role and shape are as before, so a new pose is enough. This avoids a detach, which
  // would wake the body and rebuild its mass.
  if (want == c->m_role && ownerBody == c->m_body && shapeOk && want != Collider::Role::None) {
    RefreshPose(c);
    return;
  }
  bool wasTrigger = c->m_role == Collider::Role::Trigger;
  bool wasSolid = c->m_role == Collider::Role::Static || c->m_role == Collider::Role::Child;
  bool nowTrigger = want == Collider::Role::Trigger;
  // Pairs recorded while the collider was solid mean nothing once it is a trigger, and the other
  // way round. A change between static and child keeps its pairs, since the collider is solid in
  // both.
  if ((wasTrigger && !nowTrigger) || (wasSolid && nowTrigger) || want == Collider::Role::Excluded) PurgePairs(c, true);
  Detach(c);
  Attach(c, want, ownerBody, scale);
}

void WorldImpl::RefreshPose(Collider* c) {
  c->m_transformVersion = c->transform()->changeVersion();
  switch (c->m_role) {
    case Collider::Role::Static:
      SetStaticPose(c);
      break;
    case Collider::Role::Child: {
      Vec3 p;
      Quat q;
      ComputeLocalPose(c, c->m_body, p, q);
      // When a body moves with its colliders, the pose relative to the body stays the same.
      // Stopping here spares a mass rebuild and lets the body sleep.
      if (p == c->m_localPosition && q == c->m_localRotation) break;
      c->m_localPosition = p;
      c->m_localRotation = q;
      Rigidbody* b = c->m_body;
      TriggerInputsChanged();
      b->m_compound->updateChildTransform(c->m_childIndex, ComTransform(b).inverse() * MakeTransform(p, q), true);
      b->m_massDirty = true;
      b->m_body->activate(true);
      QueueBody(b);
      break;
    }
    case Collider::Role::Trigger:
      SetTriggerPose(c);
      break;
    default:
      break;
  }
}

void WorldImpl::SetStaticPose(Collider* c) {
  Vec3 p;
  Quat q;
  c->ShapePose(p, q);
  // Versions also change when the pose ends up equal; returning keeps nearby bodies asleep and the
  // last trigger pass valid.
  if (p == c->m_worldPosition && q == c->m_worldRotation) return;
  TriggerInputsChanged();
  btVector3 mn0, mx0;
  c->m_shape->getAabb(c->m_object->getWorldTransform(), mn0, mx0);
  c->m_worldPosition = p;
  c->m_worldRotation = q;
  c->m_object->setWorldTransform(MakeTransform(p, q));
  c->m_object->setInterpolationWorldTransform(c->m_object->getWorldTransform());
  world->updateSingleAabb(c->m_object);
  btVector3 mn, mx;
  c->m_shape->getAabb(c->m_object->getWorldTransform(), mn, mx);
  // Wakes bodies around both the old and the new place. A platform that moves from x 0..2 to 5..7
  // wakes what lies in 0..7, including a crate that has just lost its support.
  mn.setMin(mn0);
  mx.setMax(mx0);
  WakeBodiesIn(mn, mx);
}

void WorldImpl::SetTriggerPose(Collider* c) {
  Vec3 p;
  Quat q;
  c->ShapePose(p, q);
  // Only a real change counts as new trigger input, but the box below is refreshed regardless,
  // since the shape may have changed while the pose did not.
  if (!(p == c->m_worldPosition && q == c->m_worldRotation)) TriggerInputsChanged();
  c->m_worldPosition = p;
  c->m_worldRotation = q;
  c->m_object->setWorldTransform(MakeTransform(c->m_worldPosition, c->m_worldRotation));
  btVector3 mn, mx;
  c->m_shape->getAabb(c->m_object->getWorldTransform(), mn, mx);
  c->m_aabbMin = FromBt(mn);
  c->m_aabbMax = FromBt(mx);
}

void WorldImpl::WakeBodiesIn(const btVector3& mn, const btVector3& mx) {
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
      // Bodies already awake are left alone. Returning true makes the broadphase carry on with the
      // next proxy.
      if (o->getUserIndex() == kTagBody && !o->isActive()) o->activate(true);
      return true;
    }
  } waker;
  broadphase->aabbTest(mn, mx, waker);
}

uint32_t WorldImpl::LayerBits(const btCollisionObject* o) const {
  // Takes in both the recorded layer and the live one, because an object may have changed layer
  // since the last TransformPass and its contacts may date from either.
  uint32_t bits = 0;
  if (o->getUserIndex() == kTagBody) {
    for (const Collider* c : static_cast<const Rigidbody*>(o->getUserPointer())->m_children)
      bits |= (1u << (c->m_layer & 31)) | (1u << (c->gameObject()->layer() & 31));
  } else if (const auto* c = static_cast<const Collider*>(o->getUserPointer())) {
    bits |= (1u << (c->m_layer & 31)) | (1u << (c->gameObject()->layer() & 31));
  }
  return bits;
}

void WorldImpl::CleanPairsOf(btCollisionObject* o) {
  // Drops the cached contacts of the object's pairs but keeps the pairs, so the next step tests
  // them afresh. An object outside the world has no broadphase handle and nothing to clean.
  if (o && o->getBroadphaseHandle())
    broadphase->getOverlappingPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(), dispatcher.get());
}

// ---- bodies

btTransform WorldImpl::ObjectFrame(const Rigidbody* b) const {
  // Undoes the centre of mass offset, giving the GameObject's pose without scale.
  return b->m_body->getCenterOfMassTransform() * ComTransform(b).inverse();
}

void WorldImpl::ApplyBodyFlags(Rigidbody* b) {
  b->m_flagsDirty = false;
  TriggerInputsChanged();
  btRigidBody* rb = b->m_body;
  bool kinematicChanged = b->m_isKinematic != b->m_bulletKinematic;
  // Bullet picks a body's collision group when it is added, based on whether it is kinematic. A
  // switch therefore needs removal, new mass and flags, and adding again.
  if (kinematicChanged || !b->m_inBulletWorld) {
    if (b->m_inBulletWorld) world->removeRigidBody(rb);
    if (b->m_isKinematic) {
      rb->setMassProps(0, btVector3(0, 0, 0));
      rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      rb->setLinearVelocity(btVector3(0, 0, 0));
      rb->setAngularVelocity(btVector3(0, 0, 0));
    } else {
      rb->setCollisionFlags(rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      rb->setMassProps(std::max(b->m_mass, 1e-7f), ToBt(b->m_inertia));
    }
    rb->updateInertiaTensor();
    rb->setInterpolationWorldTransform(rb->getWorldTransform());
    world->addRigidBody(rb);
    b->m_inBulletWorld = true;
    b->m_bulletKinematic = b->m_isKinematic;
    if (kinematicChanged) {
      b->m_massDirty = true;
      // Must happen before Sync reaches its collider queue, which is why Sync applies body flags
      // first.
      QueueSubtree(b->transform());  // non-convex meshes join or leave
      for (Joint* j : joints)
        if (j->m_bodyA == b || j->m_bodyB == b) j->m_frameDirty = true;
    }
  }
  // Comes after addRigidBody, which may hand the body the world's gravity. The flag keeps later
  // changes of world gravity away from bodies that opted out.
  if (b->m_useGravity) {
    rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb->setGravity(ToBt(gravity));
  } else {
    rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb->setGravity(btVector3(0, 0, 0));
  }
  rb->setDamping(DampingFor(b->m_drag, lastDt), DampingFor(b->m_angularDrag, lastDt));
  b->ApplyConstraintsToBody();
  if (b->m_isKinematic || b->m_sleepThreshold <= 0) {
    rb->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // The plain setter refuses to leave DISABLE_DEACTIVATION, so the state has to be forced.
    if (rb->getActivationState() == DISABLE_DEACTIVATION) rb->forceActivationState(ACTIVE_TAG);
    // The threshold is energy per unit of mass, v² / 2, while Bullet compares speeds: 0.005
    // becomes 0.1, used for both linear and angular speed.
    float s = std::sqrt(2.0f * b->m_sleepThreshold);
    rb->setSleepingThresholds(s, s);
  }
  if (b->m_collisionMode != CollisionDetectionMode::Discrete && !b->m_isKinematic) {
    btVector3 mn, mx;
    b->m_compound->getAabb(btTransform::getIdentity(), mn, mx);
    btVector3 ext = (mx - mn) * 0.5f;
    // The smallest half extent sets the sweep: 0.1 gives a motion threshold of 0.05 and a sphere
    // radius of 0.08. A compound without children has no usable box, so 0.1 stands in.
    float r = b->m_children.empty() ? 0.1f : std::max(0.005f, std::min(ext.x(), std::min(ext.y(), ext.z())));
    rb->setCcdMotionThreshold(r * 0.5f);
    rb->setCcdSweptSphereRadius(r * 0.8f);
  } else {
    rb->setCcdMotionThreshold(0);
    rb->setCcdSweptSphereRadius(0);
  }
  rb->activate(true);
}

void WorldImpl::RebuildMass(Rigidbody* b) {
  b->m_massDirty = false;
  if (!b->InWorld()) return;
  TriggerInputsChanged();
  btRigidBody* rb = b->m_body;
  // Has to be read before the centre of mass changes, since ObjectFrame uses the current offset.
  // It is what keeps the object in place while its mass frame moves.
  btTransform objectFrame = ObjectFrame(b);
  btVector3 oldCom = rb->getCenterOfMassPosition();

  // Volume-weighted centre and inertia of the solid children.
  float mass = std::max(b->m_mass, 1e-7f);
  std::vector<float>& share = massShares;
  share.assign(b->m_children.size(), 0.0f);
  float total = 0;
  for (size_t i = 0; i < b->m_children.size(); ++i) {
    Collider* c = b->m_children[i];
    // The floor keeps the total above zero for flat or empty shapes, so the division below is
    // defined.
    share[i] = std::max(c->ShapeVolume(c->m_shapeScale), 1e-9f);
    total += share[i];
  }
  btVector3 center(0, 0, 0);
  btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
  btQuaternion principalRot = btQuaternion::getIdentity();
  btVector3 principal(1, 1, 1);
  if (total > 0 && !b->m_children.empty()) {
    for (size_t i = 0; i < b->m_children.size(); ++i) {
      // Volumes turn into masses here: a 10 kg body with volumes 1 and 3 splits into 2.5 and 7.5.
      share[i] = mass * share[i] / total;
      Collider* c = b->m_children[i];
      center += ToBt(c->m_localPosition + c->m_localRotation * c->ShapeCentroid(c->m_shapeScale)) * share[i];
    }
    center /= mass;
    for (size_t i = 0; i < b->m_children.size(); ++i) {
      Collider* c = b->m_children[i];
      btVector3 local(0, 0, 0);
      // A concave shape adds no inertia of its own; its mass counts through its distance from the
      // centre.
      if (!c->m_shape->isConcave()) c->m_shape->calculateLocalInertia(share[i], local);
      btMatrix3x3 r(ToBt(c->m_localRotation));
      btMatrix3x3 diag(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
      btMatrix3x3 rotated = r * diag * r.transpose();
      btVector3 d = ToBt(c->m_localPosition + c->m_localRotation * c->ShapeCentroid(c->m_shapeScale)) - center;
      btScalar d2 = d.length2();
      // The parallel axis term: 2 kg at distance 1 along x adds nothing about x and 2 about both y
      // and z.
      btMatrix3x3 shift(d2 - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(), d2 - d.y() * d.y(),
                        -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(), d2 - d.z() * d.z());
      for (int row = 0; row < 3; ++row) tensor[row] += rotated[row] + shift[row] * share[i];
    }
    btMatrix3x3 rot = btMatrix3x3::getIdentity();
    // Bullet stores inertia as three numbers, so the tensor is turned into its principal axes.
    // Their rotation becomes the rotation of the mass frame.
    tensor.diagonalize(rot, btScalar(1e-6), 32);
    principal = btVector3(tensor[0][0], tensor[1][1], tensor[2][2]);
    // A zero here would leave the body without resistance to turning about that axis.
    for (int k = 0; k < 3; ++k) principal[k] = std::max(principal[k], btScalar(1e-9));
    rot.getRotation(principalRot);
  }
  b->m_comPosition = b->m_autoCenter ? FromBt(center) : b->m_manualCenter;
  // Inertia set by hand is taken along the object's own axes, hence no rotation.
  b->m_comRotation = b->m_autoInertia ? FromBt(principalRot).Normalized() : Quat::Identity();
  b->m_inertia = b->m_autoInertia ? FromBt(principal) : b->m_manualInertia;

  btTransform com = ComTransform(b);
  btTransform inv = com.inverse();
  // The children must stay where they are on the object although the frame they are stored in has
  // moved. The compound's box is recomputed with the last child only.
  for (size_t i = 0; i < b->m_children.size(); ++i) {
    Collider* c = b->m_children[i];
    b->m_compound->updateChildTransform(int(i), inv * MakeTransform(c->m_localPosition, c->m_localRotation),
                                        i + 1 == b->m_children.size());
  }
  if (b->m_children.empty()) b->m_compound->recalculateLocalAabb();
  if (!b->m_isKinematic) rb->setMassProps(mass, ToBt(b->m_inertia));
  btTransform world2 = objectFrame * com;
  btVector3 shift = world2.getOrigin() - oldCom;
  // Linear velocity belongs to the centre of mass, so moving that point on a turning body changes
  // it. With a spin of 2 about z and a shift of 1 along x, 2 is added along y, and the object's
  // motion stays the same.
  rb->setLinearVelocity(rb->getLinearVelocity() + rb->getAngularVelocity().cross(shift));
  rb->setCenterOfMassTransform(world2);
  rb->setInterpolationWorldTransform(world2);
  rb->updateInertiaTensor();
  // Contact points are stored relative to the body frame; a large shift would leave them misplaced.
  if (shift.length2() > 1e-4f) CleanPairsOf(rb);
  if (b->m_inBulletWorld) world->updateSingleAabb(rb);
  // The compound's extents may differ now. Sync checks this flag again right after the rebuild to
  // renew the sweep radius.
  if (b->m_collisionMode != CollisionDetectionMode::Discrete) b->m_flagsDirty = true;
  for (Joint* j : joints)
    if (j->m_bodyA == b || j->m_bodyB == b) j->m_frameDirty = true;
}

void WorldImpl::TeleportToTransform(Rigidbody* b) {
  btTransform t = MakeTransform(b->transform()->position(), b->transform()->rotation()) * ComTransform(b);
  b->m_body->setCenterOfMassTransform(t);
  // With both placements equal, a kinematic body is not given a velocity for the jump. Velocities
  // already set are kept.
  b->m_body->setInterpolationWorldTransform(t);
  if (b->m_inBulletWorld) world->updateSingleAabb(b->m_body);
  b->m_body->activate(true);
}

void WorldImpl::ApplyMove(Rigidbody* b) {
  btTransform frame = ObjectFrame(b);
  // A request may cover position or rotation alone; the other half comes from where the body is
  // now.
  Vec3 p = b->m_hasMovePosition ? b->m_movePosition : FromBt(frame.getOrigin());
  Quat q = b->m_hasMoveRotation ? b->m_moveRotation : FromBt(frame.getRotation());
  // Each request is used once, so without a new one the body is not moved again in the next step.
  b->m_hasMovePosition = b->m_hasMoveRotation = false;
  btTransform t = MakeTransform(p, q) * ComTransform(b);
  // A kinematic body keeps its previous placement as the start of the move, so Bullet derives its velocity.
  b->m_body->setWorldTransform(t);
  if (!b->m_isKinematic) b->m_body->setInterpolationWorldTransform(t);
  b->m_movedKinematic = b->m_isKinematic;
  if (b->m_inBulletWorld) world->updateSingleAabb(b->m_body);
  b->m_body->activate(true);
}

// ---- sync

void WorldImpl::TransformPass(bool deferBodyTriggers) {
  // Bodies go before colliders, so triggers and children are compared against bodies already in
  // their new place.
  for (Rigidbody* b : bodies) {
    if (!b->InWorld()) continue;
    uint64_t v = b->transform()->changeVersion();
    if (v != b->m_transformVersion) {
      // With the flag set the Bullet body is left where it is and the new version is merely
      // recorded.
      if (!b->m_poseSetByBody) TeleportToTransform(b);
      b->m_transformVersion = v;
      int d = Depth(b->transform());
      if (d != b->m_depth) {
        b->m_depth = d;
        writeOrderDirty = true;
      }
    }
    b->m_poseSetByBody = false;
    // Follows the teleport, so a move requested in the same step starts from the new pose.
    if (b->m_hasMovePosition || b->m_hasMoveRotation) ApplyMove(b);
  }
  for (Collider* c : colliders) {
    int layer = c->gameObject()->layer();
    if (layer != c->m_layer) {
      c->m_layer = layer;
      TriggerInputsChanged();
      // Existing contacts were made under the old layer's rules.
      if (c->m_role == Collider::Role::Static) CleanPairsOf(c->m_object);
      if (c->m_role == Collider::Role::Child) CleanPairsOf(c->m_body->m_body);
    }
    uint64_t v = c->transform()->changeVersion();
    if (v == c->m_transformVersion) {
      if (c->m_shape && c->m_shapeVersion != c->ShapeVersion()) ResolveCollider(c);
      continue;
    }
    if (deferBodyTriggers && c->m_role == Collider::Role::Trigger && c->m_body) {
      // A body's trigger moves with the body: it is posed once, after the step has written the body back.
      Vec3 scale = c->IsConcave() ? c->transform()->lossyScale() : Abs(c->transform()->lossyScale());
      if (scale != c->m_shapeScale) {
        c->m_transformVersion = v;
        ResolveCollider(c);
      }
      // The stored version is deliberately left old on this path. WriteBack sees the difference
      // and poses the trigger then.
      continue;
    }
    c->m_transformVersion = v;
    // These roles have no pose to refresh, so a new shape version is the one thing of interest.
    if (c->m_role == Collider::Role::None || c->m_role == Collider::Role::Excluded) {
      if (c->m_shapeVersion != c->ShapeVersion()) ResolveCollider(c);  // a mesh arrived
      continue;
    }
    Vec3 scale = c->IsConcave() ? c->transform()->lossyScale() : Abs(c->transform()->lossyScale());
    if (scale != c->m_shapeScale) {
      ResolveCollider(c);  // a new size: rebuild the shape in place
      continue;
    }
    RefreshPose(c);
  }
}

void WorldImpl::Sync(bool transforms, bool deferBodyTriggers) {
  if (topologyDirty) {
    // Flags go first because whether a body is kinematic decides if its non-convex meshes are
    // children or excluded. Both loops use indices, since the calls inside can append to the lists
    // being walked.
    for (size_t i = 0; i < dirtyBodies.size(); ++i)
      if (dirtyBodies[i]->m_flagsDirty && dirtyBodies[i]->InWorld()) ApplyBodyFlags(dirtyBodies[i]);
    for (size_t i = 0; i < dirtyColliders.size(); ++i)
      if (dirtyColliders[i]->m_dirty) ResolveCollider(dirtyColliders[i]);
    dirtyColliders.clear();
  }
  if (transforms) TransformPass(deferBodyTriggers);
  // Mass is rebuilt after the colliders have settled, so a body that gained ten children is
  // rebuilt once and not ten times.
  if (!dirtyBodies.empty()) {
    for (size_t i = 0; i < dirtyBodies.size(); ++i) {
      Rigidbody* b = dirtyBodies[i];
      b->m_queuedDirty = false;
      if (b->m_flagsDirty && b->InWorld()) ApplyBodyFlags(b);
      if (b->m_massDirty) RebuildMass(b);
      if (b->m_flagsDirty && b->InWorld()) ApplyBodyFlags(b);  // CCD radius after a new shape
    }
    dirtyBodies.clear();
  }
  if (matrixChanged) {
    matrixChanged = false;
    // Only contacts made under the changed layer pairs go; the others keep their cached impulses, so a change
    // (or a call that changes nothing) does not jolt unrelated bodies.
    auto* cache = broadphase->getOverlappingPairCache();
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      const uint32_t m0 = LayerBits(static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject));
      const uint32_t m1 = LayerBits(static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject));
      bool affected = false;
      // For each layer present on one side, the partners whose rule changed are matched against
      // the layers on the other. The table is symmetric, so one direction is enough.
      for (int l = 0; l < 32 && !affected; ++l)
        if ((m0 >> l) & 1u) affected = (changedLayers[l] & m1) != 0;
      if (affected) cache->cleanOverlappingPair(pairs[i], dispatcher.get());
    }
    for (uint32_t& c : changedLayers) c = 0;
  }
  topologyDirty = false;
  // Joint frames are taken from body poses, so joints are handled only after a transform pass and
  // the mass rebuilds.
  if (transforms)
    for (Joint* j : joints) SyncJoint(j);
  if (writeOrderDirty) {
    writeOrder = bodies;
    // A stable sort keeps registration order among bodies of equal depth, so the result does not
    // vary between runs.
    std::stable_sort(writeOrder.begin(), writeOrder.end(),
                     [](const Rigidbody* x, const Rigidbody* y) { return x->m_depth < y->m_depth; });
    writeOrderDirty = false;
  }
}

// ---- step

void WorldImpl::Step(float dt) {
  if (dt <= 0) return;
  if (dt != lastDt) {
    lastDt = dt;
    for (Rigidbody* b : bodies) {
      b->m_flagsDirty = true;  // damping depends on the step length
      QueueBody(b);
    }
  }
  // Body triggers are left for WriteBack, which saves posing them once before and once after the
  // step.
  Sync(true, true);
  // Recorded after the sync and before Bullet runs, so this is the velocity before contacts change
  // it.
  for (Rigidbody* b : bodies)
    if (b->InWorld()) b->m_stepStartVelocity = FromBt(b->m_body->getLinearVelocity());
  const auto t0 = std::chrono::steady_clock::now();
  // Zero substeps makes Bullet take exactly one step of dt, with no time carried over to the next
  // call.
  world->stepSimulation(dt, 0, dt);
  bulletSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  aabbsStale = true;
  ++step;
  for (Rigidbody* b : bodies) {
    if (!b->InWorld() || b->m_isKinematic) continue;
    btRigidBody* rb = b->m_body;
    // The factors clear velocity that the solver left on frozen axes. The cap keeps the direction:
    // a speed of 10 with a limit of 7 is scaled by 0.7.
    btVector3 w = rb->getAngularVelocity() * rb->getAngularFactor();
    if (w.length2() > b->m_maxAngularVelocity * b->m_maxAngularVelocity) w *= b->m_maxAngularVelocity / w.length();
    rb->setAngularVelocity(w);
    rb->setLinearVelocity(rb->getLinearVelocity() * rb->getLinearFactor());
  }
  // Transforms are written first so that what follows works with the poses of this step. Dispatch
  // comes last, once the joints, triggers and contacts have been gone through.
  WriteBack();
  CheckJointBreaks();
  CollectTriggers();
  CollectContacts();
  Dispatch();
}

void WorldImpl::WriteBack() {
  // A kinematic body is written only after ApplyMove moved it, and a dynamic one only while awake.
  // Skipping the rest avoids raising change versions for nothing.
  auto writes = [](const Rigidbody* b) {
    return b->InWorld() && (b->m_isKinematic ? b->m_movedKinematic : b->m_body->isActive());
  };
  // Parents come first: writing a parent carries its children along, and a child written earlier
  // would be dragged away from its simulated pose.
  for (Rigidbody* b : writeOrder) {
    if (!writes(b)) continue;
    btTransform t = ObjectFrame(b);
    b->transform()->SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
  }
  // Record what we wrote, so only later moves by code count as moves.
  for (Rigidbody* b : writeOrder) {
    if (!writes(b)) continue;
    // Cleared in this second pass because the test above still needs it there.
    b->m_movedKinematic = false;
    b->m_transformVersion = b->transform()->changeVersion();
    for (Collider* c : b->m_children) c->m_transformVersion = c->transform()->changeVersion();
  }
  // Covers the bodies skipped above too: one moved through its Transform had its triggers
  // postponed by TransformPass, and this is where they catch up.
  for (Rigidbody* b : bodies)
    for (Collider* c : b->m_triggers) {
      uint64_t v = c->transform()->changeVersion();
      if (v == c->m_transformVersion) continue;
      c->m_transformVersion = v;
      SetTriggerPose(c);
    }
}

// ---- joints

void WorldImpl::RemoveConstraint(Joint* j) {
  if (!j->m_constraint) return;
  world->removeConstraint(j->m_constraint);
  // The constraint leaves the world before it is deleted, and the feedback it points to goes after
  // it.
  delete j->m_constraint;
  j->m_constraint = nullptr;
  delete j->m_feedback;
  j->m_feedback = nullptr;
  j->m_frameDirty = true;
}

void WorldImpl::SyncJoint(Joint* j) {
  if (j->m_broken) return;
  Rigidbody* a = j->gameObject()->GetComponent<Rigidbody>();
  Rigidbody* b = j->connectedBody.Get();
  // A null handle means the joint is fixed to the world. A handle whose body is missing or not in
  // the world is a different case: the joint waits without a constraint and is not pinned to the
  // world instead.
  bool wantsBody = !j->connectedBody.GetHandle().IsNull();
  bool ready = a && a->InWorld() && (!wantsBody || (b && b->InWorld() && b != a));
  if (!ready) {
    RemoveConstraint(j);
    j->m_bodyA = a;
    j->m_bodyB = b;
    return;
  }
  Joint::Snapshot snap = j->TakeSnapshot();
  // A new constraint is needed when either body or the snapshot of the joint's setup changed;
  // other changes are handled in place further down.
  bool remake = !j->m_constraint || j->m_bodyA != a || j->m_bodyB != b || !(snap == j->m_snapshot);
  if (remake) {
    RemoveConstraint(j);
    j->m_bodyA = a;
    j->m_bodyB = b;
    // The joint frame on A from anchor and axes; B's frame matches it in the current poses.
    Vec3 x = j->axis.Normalized();
    if (x.SqrLength() == 0) x = Vec3::Right();
    Vec3 y = j->SecondaryAxis();
    // Removes the part of y along x to get a right angle: for x = (1, 0, 0) and a secondary axis
    // of (1, 1, 0), y becomes (0, 1, 0).
    y = (y - x * Dot(y, x)).Normalized();
    // The secondary axis was zero or parallel to x. Up replaces it unless x is itself close to
    // vertical, where forward is used.
    if (y.SqrLength() == 0) {
      y = std::fabs(x.y) < 0.9f ? Vec3::Up() : Vec3::Forward();
      y = (y - x * Dot(y, x)).Normalized();
    }
    Vec3 z = Cross(x, y);
    // The constructor takes rows, so the three axes end up as the columns of the matrix.
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    btQuaternion frameRot;
    basis.getRotation(frameRot);
    Vec3 scaleA = a->transform()->lossyScale();
    btTransform frameA(frameRot, ToBt(Scale(scaleA, j->anchor)));
    btTransform objA = ObjectFrame(a);
    btTransform worldFrame = objA * frameA;
    btTransform frameB;
    if (b) {
      btTransform objB = ObjectFrame(b);
      // Deriving B's frame from A's makes the two coincide in the current poses, so the joint
      // starts without an error to correct.
      frameB = objB.inverse() * worldFrame;
      if (j->autoConfigureConnectedAnchor) {
        j->connectedAnchor = b->transform()->InverseTransformPoint(FromBt(worldFrame.getOrigin()));
      } else {
        // A connected anchor set by hand replaces the position alone; the orientation still
        // matches A's frame.
        frameB.setOrigin(ToBt(Scale(b->transform()->lossyScale(), j->connectedAnchor)));
      }
    } else {
      frameB = worldFrame;
      if (j->autoConfigureConnectedAnchor)
        j->connectedAnchor = FromBt(worldFrame.getOrigin());
      else
        frameB.setOrigin(ToBt(j->connectedAnchor));
    }
    j->m_framePosA = FromBt(frameA.getOrigin());
    j->m_frameRotA = FromBt(frameA.getRotation());
    j->m_framePosB = FromBt(frameB.getOrigin());
    j->m_frameRotB = FromBt(frameB.getRotation());
    // Taken again because the automatic connected anchor may just have been written. With the
    // earlier snapshot the joint would look changed and be remade at the next sync.
    j->m_snapshot = j->TakeSnapshot();
    // The stored frames are relative to the objects, while Bullet wants them relative to the
    // centres of mass.
    btTransform btA = ComTransform(a).inverse() * frameA;
    btTransform btB = b ? ComTransform(b).inverse() * frameB : frameB;
    j->m_constraint = j->CreateConstraint(*a->m_body, b ? b->m_body : nullptr, btA, btB);
    j->m_constraint->setUserConstraintType(kJointConstraintType);
    j->m_constraint->setUserConstraintPtr(j);
    j->m_feedback = new btJointFeedback();
    j->m_constraint->setJointFeedback(j->m_feedback);
    j->m_constraint->enableFeedback(true);
    j->ApplySettings(j->m_constraint);
    j->SettingsChanged();
    j->m_collisionApplied = j->enableCollision;
    world->addConstraint(j->m_constraint, !j->enableCollision);
    j->m_frameDirty = false;
    a->m_body->activate(true);
    if (b) b->m_body->activate(true);
    return;
  }
  if (j->m_frameDirty) {
    // A body's mass frame moved: same joint, frames re-expressed.
    btTransform btA = ComTransform(a).inverse() * MakeTransform(j->m_framePosA, j->m_frameRotA);
    btTransform frameB = MakeTransform(j->m_framePosB, j->m_frameRotB);
    btTransform btB = b ? ComTransform(b).inverse() * frameB : frameB;
    if (auto* d = dynamic_cast<btGeneric6DofSpring2Constraint*>(j->m_constraint)) d->setFrames(btA, btB);
    j->m_frameDirty = false;
  }
  if (j->SettingsChanged()) {
    j->ApplySettings(j->m_constraint);
    a->m_body->activate(true);
    if (b) b->m_body->activate(true);
  }
  // Bullet takes this choice when the constraint is added, so changing it means removing the
  // constraint and adding it again.
  if (j->enableCollision != j->m_collisionApplied) {
    world->removeConstraint(j->m_constraint);
    world->addConstraint(j->m_constraint, !j->enableCollision);
    j->m_collisionApplied = j->enableCollision;
  }
}

void WorldImpl::CheckJointBreaks() {
  for (Joint* j : joints) {
    if (!j->m_constraint || !j->m_feedback || j->m_broken) continue;
    Rigidbody* a = j->m_bodyA;
    btVector3 f = j->m_feedback->m_appliedForceBodyA;
    btVector3 tq = j->m_feedback->m_appliedTorqueBodyA;
    // The torque the joint itself carries, about its anchor rather than A's centre of mass.
    btVector3 anchorWorld = ObjectFrame(a) * ToBt(j->m_framePosA);
    btVector3 arm = anchorWorld - a->m_body->getCenterOfMassPosition();
    // The reported torque is about A's centre of mass and includes the turning effect of the
    // force. With a force of 10 along y at an arm of 2 along x, 20 about z is subtracted, leaving
    // what the joint itself resists.
    btVector3 jointTorque = tq - arm.cross(f);
    j->m_lastForce = FromBt(f);
    j->m_lastTorque = FromBt(jointTorque);
    float force = f.length();
    float torque = jointTorque.length();
    // An infinite limit means the joint does not break from this cause.
    bool overForce = std::isfinite(j->breakForce) && force > j->breakForce;
    bool overTorque = std::isfinite(j->breakTorque) && torque > j->breakTorque;
    if (!overForce && !overTorque) continue;
    // SyncJoint returns early for a broken joint, so the constraint deleted below is not made
    // again.
    j->m_broken = true;
    world->removeConstraint(j->m_constraint);
    delete j->m_constraint;
    j->m_constraint = nullptr;
    delete j->m_feedback;
    j->m_feedback = nullptr;
    // Reported by handle and sent later. If both limits are exceeded, the force is the value
    // given.
    breaks.push_back({j->GetHandle(), overForce ? force : torque});
  }
}

}  // namespace physics_detail

// ---- the system

using physics_detail::WorldImpl;

PhysicsWorld::PhysicsWorld(Engine& engine) : m_impl(std::make_unique<WorldImpl>(*this, engine)) {
  physics_detail::g_current = this;
}

PhysicsWorld::~PhysicsWorld() {
  // The implementation goes first, so Current still returns this object while components are cut
  // loose.
  m_impl.reset();
  if (physics_detail::g_current == this) physics_detail::g_current = nullptr;
}

PhysicsWorld* PhysicsWorld::Current() { return physics_detail::g_current; }

void PhysicsWorld::Run(FramePhase phase) {
  if (phase == FramePhase::FixedStep) Step(m_impl->engine.fixedDeltaTime());
}

void PhysicsWorld::Step(float dt) {
  // Measures the whole step, including sync and event dispatch; bulletSeconds covers the Bullet
  // call alone.
  const auto t0 = std::chrono::steady_clock::now();
  m_impl->Step(dt);
  m_impl->stepSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void PhysicsWorld::SyncTransforms() { m_impl->Sync(true); }
void PhysicsWorld::Restart() { m_impl->Restart(); }

Vec3 PhysicsWorld::gravity() const { return m_impl->gravity; }

void PhysicsWorld::SetGravity(Vec3 g) {
  m_impl->gravity = g;
  m_impl->world->setGravity(physics_detail::ToBt(g));
  for (Rigidbody* b : m_impl->bodies) {
    if (!b->InWorld()) continue;
    // Bullet's own setGravity passes sleeping bodies by, so the value is set on each body here,
    // and waking them lets them respond to it.
    if (b->m_useGravity && !b->m_isKinematic) b->m_body->setGravity(physics_detail::ToBt(g));
    b->m_body->activate(true);
  }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    spdlog::error("IgnoreLayerCollision({}, {}): layers are 0..31", a, b);
    return;
  }
  uint32_t before = m_impl->collides[a];
  if (ignore) {
    m_impl->collides[a] &= ~(1u << b);
    m_impl->collides[b] &= ~(1u << a);
  } else {
    m_impl->collides[a] |= 1u << b;
    m_impl->collides[b] |= 1u << a;
  }
  // A call that changes nothing leaves the cached contacts alone. Comparing one row is enough
  // because the table is symmetric.
  if (before != m_impl->collides[a]) {
    m_impl->changedLayers[a] |= 1u << b;
    m_impl->changedLayers[b] |= 1u << a;
    m_impl->matrixChanged = true;
    // Without this flag the next Sync would not look at the body and collider queues.
    m_impl->topologyDirty = true;
    m_impl->TriggerInputsChanged();
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return !m_impl->LayersCollide(a, b);
}

bool PhysicsWorld::LayersCollide(int a, int b) const { return m_impl->LayersCollide(a, b); }

PhysicMaterialPtr PhysicsWorld::FindMaterial(const std::string& name) const {
  auto it = m_impl->materials.find(name);
  return it == m_impl->materials.end() ? nullptr : it->second;
}

// The material's name is its key, so adding one under an existing name replaces what FindMaterial
// returns; colliders holding the old one keep it.
void PhysicsWorld::AddMaterial(PhysicMaterialPtr m) {
  if (m) m_impl->materials[m->name] = std::move(m);
}

PhysicsWorld::Stats PhysicsWorld::stats() const {
  Stats s;
  s.bodies = int(m_impl->bodies.size());
  s.staticColliders = int(m_impl->statics.size());
  s.triggers = int(m_impl->triggers.size());
  // Counts joints that have a constraint at the moment, leaving out broken ones and those waiting
  // for a body.
  s.joints = 0;
  for (Joint* j : m_impl->joints)
    if (j->m_constraint) ++s.joints;
  s.contactPairs = int(m_impl->contactPairs.size());
  s.triggerPairs = int(m_impl->triggerPairs.size());
  s.raycasts = m_impl->raycasts;
  s.steps = m_impl->step;
  s.stepSeconds = m_impl->stepSeconds;
  s.bulletSeconds = m_impl->bulletSeconds;
  s.querySeconds = m_impl->querySeconds;
  return s;
}

btDiscreteDynamicsWorld* PhysicsWorld::bulletWorld() const { return m_impl->world.get(); }

GAPCAR_REGISTER_SYSTEM(PhysicsWorld);

}  // namespace engine
