// A scene like a level, stepped through our engine and through Bullet alone with the same geometry:
// 20 tables and 2 slopes, 10 triggers, a car of 15 colliders moved by a position set each step, 8 downward rays.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestGame.h"

namespace {

using namespace engine;

// One step is 0.02 s, so the 50 settling steps in both worlds cover one simulated second.
constexpr float kDt = 0.02f;
// 0.0288 m in a 0.02 s step is 1.44 m/s.
constexpr float kStep = 0.0288f;  // the car's position set per step at full speed
constexpr int kTables = 20;
constexpr float kTablePitch = 6.2f;  // 6 m tables, 0.2 m gaps
// The end works out at 20 * 6.2 - 9 = 115, while the last table runs from 117.8 to 123.8, so the
// car turns round before the tables run out.
constexpr float kCourseStart = 3, kCourseEnd = kTables * kTablePitch - 9;
constexpr int kCarLayer = 9;  // the car's colliders; the tyre rays look for the ground (layer 0) only

// ---- the layout both worlds are built from

struct BoxPart {
  // Full extents, not half: RawWorld multiplies the size by 0.5 wherever it makes a btBoxShape.
  Vec3 center, size;
};
struct TyrePart {
  Vec3 center;
  // Height is the straight part of the capsule without its round caps. Bullet takes it as it is,
  // while BuildOurs adds both caps: 0.3 + 2 * 0.25 = 0.8.
  float radius, height;
};

// Both worlds read their geometry from here, so a change to a part reaches the two simulations
// alike and keeps the comparison fair. Part centres are relative to the car's object frame, while
// tables, triggers and slopes are placed in world space.
struct Layout {
  std::vector<BoxPart> tables, triggers;
  std::vector<Vec3> slopeVertices;  // one ramp of two triangles, used twice
  std::vector<Vec3> slopePositions;
  Vec3 carStart{kCourseStart, 0.9f, 0};
  BoxPart mainBody{{0, 0, 0}, {2, 0.3f, 1}};
  std::vector<BoxPart> platforms, weights;
  std::vector<TyrePart> tyres;
  float carMass = 10;

  Layout() {
    // Table i covers x from 6.2 * i to 6.2 * i + 6, and its top lies at y = -0.5 + 0.5 = 0.
    for (int i = 0; i < kTables; ++i) tables.push_back({{i * kTablePitch + 3, -0.5f, 0}, {6, 1, 4}});
    for (int i = 0; i < 9; ++i) triggers.push_back({{8.0f + i * 12.0f, 1, 0}, {1, 2, 4}});  // checkpoints
    // Centred on x = 62 and 144 wide, this reaches from -10 to 134, past both ends of the course.
    // Its top at y = -5.5 is well below the tables, whose undersides are at -1.
    triggers.push_back({{kTables * kTablePitch / 2, -6, 0}, {kTables * kTablePitch + 20, 1, 20}});  // floor check
    slopeVertices = {{0, 0, -2}, {6, 1.5f, -2}, {6, 1.5f, 2}, {0, 0, 2}};
    // At z = 8 the ramps cover z from 6 to 10, clear of the tables (-2 to 2) and of the car, which
    // is held at z = 0. They add mesh colliders to the world without being driven over.
    slopePositions = {{40, 0, 8}, {80, 0, 8}};
    // The platforms continue the main body without gaps: it ends at x = -1, and the first platform
    // covers -2.2 to -1.
    for (int i = 0; i < 4; ++i) platforms.push_back({{-1.6f - 1.2f * i, 0, 0}, {1.2f, 0.3f, 1}});
    // Tyres are stored in pairs, z = -0.45 before z = 0.45, from the front backwards. Their lowest
    // point is -0.4 - 0.25 = -0.65, so a car starting at y = 0.9 drops 0.25 onto the table while
    // settling.
    for (int i = 0; i < 4; ++i)
      for (float z : {-0.45f, 0.45f}) tyres.push_back({{0.6f - 1.5f * i, -0.4f, z}, 0.25f, 0.3f});
    weights = {{{-1, 0.3f, 0}, {0.3f, 0.3f, 0.3f}}, {{-3.4f, 0.3f, 0}, {0.3f, 0.3f, 0.3f}}};
  }
};

// Back and forth along the course, so the car keeps meeting tables, gaps and triggers.
struct Drive {
  float direction = 1;
  // The turn is decided from the position before the move, so the car may pass a limit by about
  // one step before it comes back. The direction is kept between calls, hence each world needs a
  // Drive of its own.
  float Next(float x) {
    if (x > kCourseEnd) direction = -1;
    if (x < kCourseStart) direction = 1;
    return x + direction * kStep;
  }
};

// ---- our engine

class Counter : public Behaviour {
 public:
  int events = 0;
  void OnTriggerEnter(Collider*) override { ++events; }
  void OnTriggerStay(Collider*) override { ++events; }
  void OnTriggerExit(Collider*) override { ++events; }
  // Adds one per callback that has contacts, however many there are, and reads the contact count
  // on the way.
  void OnCollisionEnter(const Collision& c) override { events += c.contactCount() > 0; }
  void OnCollisionStay(const Collision& c) override { events += c.contactCount() > 0; }
  void OnCollisionExit(const Collision&) override { ++events; }
};

struct OurScene {
  std::vector<GameObject*> roots;
  GameObject* car = nullptr;
  Rigidbody* body = nullptr;
  std::vector<Transform*> tyres;
  Counter* counter = nullptr;
};

GameObject* SpawnBox(const BoxPart& b, Transform* parent, bool trigger) {
  GameObject* go = GameObject::Create("Box");
  // Parented before the local position is set, so the centre is taken in the parent's frame.
  if (parent) go->transform()->SetParent(parent, false);
  go->transform()->SetLocalPosition(b.center);
  auto* c = go->AddComponent<BoxCollider>();
  c->SetSize(b.size);
  c->SetIsTrigger(trigger);
  return go;
}

// Creates the level in the current scene and returns plain pointers to it. The roots list holds
// the top-level objects only, since the car's parts hang below the car; BM_WorldBuildTeardown
// destroys the level through that list.
OurScene BuildOurs(const Layout& l, const MeshPtr& ramp) {
  OurScene s;
  for (const BoxPart& t : l.tables) s.roots.push_back(SpawnBox(t, nullptr, false));
  for (Vec3 p : l.slopePositions) {
    GameObject* go = GameObject::Create("Slope");
    go->transform()->SetPosition(p);
    go->AddComponent<MeshCollider>()->SetSharedMesh(ramp);
    s.roots.push_back(go);
  }
  for (const BoxPart& t : l.triggers) {
    GameObject* go = SpawnBox(t, nullptr, true);
    go->AddComponent<Counter>();
    s.roots.push_back(go);
  }
  s.car = SpawnBox(l.mainBody, nullptr, false);
  s.car->transform()->SetPosition(l.carStart);
  for (const BoxPart& p : l.platforms) SpawnBox(p, s.car->transform(), false);
  for (const TyrePart& t : l.tyres) {
    GameObject* go = GameObject::Create("Tyre");
    go->transform()->SetParent(s.car->transform(), false);
    go->transform()->SetLocalPosition(t.center);
    auto* c = go->AddComponent<CapsuleCollider>();
    // Direction 2 is the z axis, across the driving direction, matching btCapsuleShapeZ in
    // RawWorld.
    c->SetDirection(2);
    c->SetRadius(t.radius);
    c->SetHeight(t.height + 2 * t.radius);
    s.tyres.push_back(go->transform());
  }
  for (const BoxPart& w : l.weights) SpawnBox(w, s.car->transform(), false);
  s.body = s.car->AddComponent<Rigidbody>();
  s.body->SetMass(l.carMass);
  // Leaves movement in the x-y plane and rotation about z. RawWorld gets the same freedom from the
  // linear factor {1, 1, 0} and the angular factor {0, 0, 1}, and the two must be changed
  // together.
  s.body->SetConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationY |
                         RigidbodyConstraints::FreezePositionZ);
  s.body->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
  s.body->SetSleepThreshold(0);
  s.counter = s.car->AddComponent<Counter>();
  // The layer is set on each part as well as on the car itself, because the tyre rays start inside
  // the car and accept layer 0 only.
  for (Transform* t : s.car->transform()->children()) t->gameObject()->SetLayer(kCarLayer);
  s.car->SetLayer(kCarLayer);
  s.roots.push_back(s.car);
  return s;
}

MeshPtr RampMesh(const Layout& l) {
  auto m = std::make_shared<MeshData>();
  m->name = "ramp";
  m->positions = l.slopeVertices;
  // This winding gives both triangles an upward normal by the right-hand rule, (-6, 24, 0) before
  // scaling. RawWorld::rampIndices repeats the same order.
  m->indices = {0, 2, 1, 0, 3, 2};
  m->RecalculateBounds();
  return m;
}

struct OurWorld {
  testing::TestGame game;
  Layout layout;
  OurScene scene;
  Drive drive;
  PhysicsWorld* world = nullptr;
  OurWorld() {
    // The scene has to exist before BuildOurs creates objects in it.
    game.NewScene();
    scene = BuildOurs(layout, RampMesh(layout));
    world = PhysicsWorld::Current();
    for (int i = 0; i < 50; ++i) world->Step(kDt);  // settle on the table
  }
  float rayTotal = 0;
  void Step() {
    Vec3 p = scene.body->position();
    // Only x is driven. Height and z are written back as the simulation left them, so gravity and
    // contacts still decide how the car rides.
    scene.body->SetPosition({drive.Next(p.x), p.y, p.z});
    world->Step(kDt);
    RaycastHit hit;
    // The rays start from the tyre positions after the step. Summing the distances gives the
    // benchmark a result to keep, so the casts cannot be dropped as unused.
    for (Transform* t : scene.tyres)
      if (Physics::Raycast(t->position(), Vec3::Down(), hit, 10, 1 << 0)) rayTotal += hit.distance;
  }
};

// ---- Bullet alone

struct RawWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // The world keeps pointers to the four objects above, so they must be declared before it and
  // thereby outlive it.
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  // Bullet does not own shapes: the collision objects and the compound hold plain pointers to
  // these. Declaring the shapes first means that they are destroyed after their users.
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::unique_ptr<btTriangleIndexVertexArray> rampArray;
  // The triangle array refers to this storage and to rampVertices without copying it, so neither
  // may be resized once rampArray is built.
  std::vector<int> rampIndices{0, 2, 1, 0, 3, 2};
  std::vector<btScalar> rampVertices;
  btCompoundShape compound;
  std::unique_ptr<btRigidBody> car;
  // The centre of mass and principal axes in the car's object frame. Bullet's body transform
  // equals object frame * com, so reading the object frame back takes com.inverse().
  btTransform com;
  std::vector<btTransform> tyreOffsets;  // in the car's object frame
  Drive drive;
  float rayTotal = 0;

  static btVector3 V(Vec3 v) { return {v.x, v.y, v.z}; }

  explicit RawWorld(const Layout& l) {
    world.getSolverInfo().m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
    for (const BoxPart& t : l.tables) AddStatic(new btBoxShape(V(t.size * 0.5f)), t.center, 0);
    for (Vec3 v : l.slopeVertices) rampVertices.insert(rampVertices.end(), {v.x, v.y, v.z});
    rampArray = std::make_unique<btTriangleIndexVertexArray>(2, rampIndices.data(), 3 * sizeof(int), 4,
                                                             rampVertices.data(), 3 * sizeof(btScalar));
    for (Vec3 p : l.slopePositions) AddStatic(new btBvhTriangleMeshShape(rampArray.get(), true), p, 0);
    for (const BoxPart& t : l.triggers)
      AddStatic(new btBoxShape(V(t.size * 0.5f)), t.center, btCollisionObject::CF_NO_CONTACT_RESPONSE);

    // The car: the same children, centred on the same volume-weighted centre of mass.
    std::vector<btScalar> masses;
    std::vector<float> volumes;
    // Takes ownership of the shape and records its volume at the same index as the compound's
    // child, the order in which the masses are read later.
    auto child = [&](btCollisionShape* s, Vec3 at, float volume) {
      shapes.emplace_back(s);
      compound.addChildShape(btTransform(btQuaternion::getIdentity(), V(at)), s);
      volumes.push_back(volume);
    };
    auto box = [&](const BoxPart& b) { child(new btBoxShape(V(b.size * 0.5f)), b.center, b.size.x * b.size.y * b.size.z); };
    box(l.mainBody);
    for (const BoxPart& p : l.platforms) box(p);
    for (const TyrePart& t : l.tyres) {
      // Cylinder plus one full sphere for the two caps: about 0.059 + 0.065 = 0.124 for each tyre.
      child(new btCapsuleShapeZ(t.radius, t.height), t.center,
            kPi * t.radius * t.radius * t.height + 4.f / 3.f * kPi * t.radius * t.radius * t.radius);
      tyreOffsets.push_back(btTransform(btQuaternion::getIdentity(), V(t.center)));
    }
    for (const BoxPart& w : l.weights) box(w);
    float total = 0;
    for (float v : volumes) total += v;
    // Mass is shared out by volume. The parts total about 3.09, so the main body with 0.6 gets 10
    // * 0.6 / 3.09, about 1.94.
    for (float v : volumes) masses.push_back(l.carMass * v / total);
    btVector3 inertia;
    compound.calculatePrincipalAxisTransform(masses.data(), com, inertia);
    btTransform inv = com.inverse();
    // Bullet takes a body's origin as its centre of mass, so the children are shifted into that
    // frame. The local bounds are recalculated only with the last child, instead of once per
    // child.
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
      compound.updateChildTransform(i, inv * compound.getChildTransform(i), i + 1 == compound.getNumChildShapes());
    btRigidBody::btRigidBodyConstructionInfo ci(l.carMass, nullptr, &compound, inertia);
    car = std::make_unique<btRigidBody>(ci);
    car->setWorldTransform(btTransform(btQuaternion::getIdentity(), V(l.carStart)) * com);
    car->setLinearFactor({1, 1, 0});
    car->setAngularFactor({0, 0, 1});
    car->setActivationState(DISABLE_DEACTIVATION);
    btVector3 mn, mx;
    compound.getAabb(btTransform::getIdentity(), mn, mx);
    // The swept test starts only when a step's predicted motion exceeds 0.1 m, which at 0.02 s
    // means faster than 5 m/s.
    car->setCcdMotionThreshold(0.1f);
    car->setCcdSweptSphereRadius(0.2f);
    car->setDamping(0, 0.05f);
    world.addRigidBody(car.get());
    // With zero substeps Bullet advances once by exactly kDt, without collecting time or
    // interpolating.
    for (int i = 0; i < 50; ++i) world.stepSimulation(kDt, 0, kDt);
  }
  ~RawWorld() {
    // The car and objects are members declared after the world and so are destroyed before it.
    // They must be taken out here, or the world would be left with dangling pointers.
    world.removeRigidBody(car.get());
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }
  void AddStatic(btCollisionShape* s, Vec3 at, int flags) {
    shapes.emplace_back(s);
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(s);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), V(at)));
    o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT | flags);
    // Masking out the static group keeps static objects from forming pairs with one another.
    world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    objects.push_back(std::move(o));
  }
  // Mirrors OurWorld::Step: move x in the object frame, step once, then cast from the tyres.
  // Driving the body transform directly would measure x at the centre of mass, and the car would
  // turn at other places than in our world.
  void Step() {
    btTransform frame = car->getWorldTransform() * com.inverse();
    btVector3 p = frame.getOrigin();
    frame.setOrigin({drive.Next(p.x()), p.y(), p.z()});
    car->setWorldTransform(frame * com);
    car->setInterpolationWorldTransform(frame * com);
    world.stepSimulation(kDt, 0, kDt);
    frame = car->getWorldTransform() * com.inverse();
    for (const btTransform& t : tyreOffsets) {
      btVector3 from = (frame * t).getOrigin(), to = from - btVector3(0, 10, 0);
      btCollisionWorld::ClosestRayResultCallback cb(from, to);
      cb.m_collisionFilterMask = btBroadphaseProxy::StaticFilter;  // the ground, not the car
      world.rayTest(from, to, cb);
      // The hit fraction runs from 0 to 1 along a 10 m ray, so 0.25 means 2.5 m.
      if (cb.hasHit()) rayTotal += cb.m_closestHitFraction * 10;
    }
  }
};

// ---- benchmarks

void BM_StepOurs(benchmark::State& state) {
  OurWorld w;
  for (auto _ : state) w.Step();
  benchmark::DoNotOptimize(w.rayTotal);
  // The average divides the car's event total by the iteration count; the triggers' own counters
  // are not included.
  state.counters["events/step"] = benchmark::Counter(double(w.scene.counter->events), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StepOurs)->Unit(benchmark::kMicrosecond);

void BM_StepRawBullet(benchmark::State& state) {
  Layout l;
  RawWorld w(l);
  for (auto _ : state) w.Step();
  benchmark::DoNotOptimize(w.rayTotal);
}
BENCHMARK(BM_StepRawBullet)->Unit(benchmark::kMicrosecond);

// Both worlds stepped in turn, each step timed alone: the ratio is measured under the same conditions.
void BM_StepSideBySide(benchmark::State& state) {
  OurWorld ours;
  Layout l;
  RawWorld raw(l);
  using Clock = std::chrono::steady_clock;
  double oursNs = 0, rawNs = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    ours.Step();
    auto t1 = Clock::now();
    raw.Step();
    auto t2 = Clock::now();
    // t1 ends one measurement and starts the next, so the two intervals meet without a gap. The
    // benchmark's own time covers both steps together.
    oursNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    rawNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
  }
  benchmark::DoNotOptimize(ours.rayTotal + raw.rayTotal);
  double n = double(state.iterations());
  state.counters["ours_us"] = oursNs / n / 1000;
  state.counters["raw_us"] = rawNs / n / 1000;
  state.counters["ratio"] = rawNs > 0 ? oursNs / rawNs : 0;
}
BENCHMARK(BM_StepSideBySide)->Unit(benchmark::kMicrosecond);

// One part added or removed (a tyre activated or deactivated) and the car's compound and mass rebuilt.
void BM_PartChange(benchmark::State& state) {
  OurWorld w;
  GameObject* tyre = w.scene.tyres[3]->gameObject();
  bool active = true;
  for (auto _ : state) {
    // Iterations alternate between removing and adding the tyre, so the reported time is an
    // average of the two.
    active = !active;
    tyre->SetActive(active);
    w.world->SyncTransforms();
  }
  state.counters["colliders"] = double(w.scene.body->colliders().size());
}
BENCHMARK(BM_PartChange)->Unit(benchmark::kMicrosecond);

// The same with the tyre's collider switched off and on (no object activation around it).
void BM_ColliderToggle(benchmark::State& state) {
  OurWorld w;
  auto* cap = w.scene.tyres[3]->gameObject()->GetComponent<CapsuleCollider>();
  bool on = true;
  for (auto _ : state) {
    on = !on;
    cap->SetEnabled(on);
    w.world->SyncTransforms();
  }
}
BENCHMARK(BM_ColliderToggle)->Unit(benchmark::kMicrosecond);

// The whole level built into the simulation and torn down again.
void BM_WorldBuildTeardown(benchmark::State& state) {
  testing::TestGame game;
  game.NewScene();
  Layout l;
  // The mesh is made once and shared by all iterations, so its creation is not part of the timed
  // build.
  MeshPtr ramp = RampMesh(l);
  PhysicsWorld* world = PhysicsWorld::Current();
  for (auto _ : state) {
    OurScene s = BuildOurs(l, ramp);
    world->SyncTransforms();
    benchmark::DoNotOptimize(world->stats().staticColliders);
    // Teardown belongs to the timed work, and it also keeps levels from piling up between
    // iterations.
    for (GameObject* r : s.roots) DestroyImmediate(r);
  }
}
BENCHMARK(BM_WorldBuildTeardown)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
