// One body from the colliders of an object and its children, kept in step with the hierarchy.
#include <algorithm>

#include "PhysicsTestSupport.h"

namespace engine::testing {
namespace {

using CompoundTest = PhysicsTest;

bool Has(const Rigidbody* rb, const Collider* c) {
  const auto& v = rb->colliders();
  return std::find(v.begin(), v.end(), c) != v.end();
}

TEST_F(CompoundTest, ChildCollidersJoinAndLeaveTheBody) {
  GameObject* car = Box("Car", {0, 5, 0}, {2, 0.2f, 1});
  Rigidbody* rb = Body(car, 4);
  rb->SetUseGravity(false);
  GameObject* a = Box("A", {1, 0, 0}, {0.5f, 0.5f, 0.5f}, car->transform());
  GameObject* b = Box("B", {-1, 0, 0}, {0.5f, 0.5f, 0.5f}, car->transform());
  GameObject* part = game.Spawn("Part", car->transform());
  Box("PartCollider", {0, -1, 0}, {0.3f, 0.3f, 0.3f}, part->transform());
  Collider* ca = a->GetComponent<Collider>();
  Collider* cb = b->GetComponent<Collider>();
  Collider* cp = part->transform()->GetChild(0)->gameObject()->GetComponent<Collider>();
  Steps(1);
  EXPECT_EQ(rb->colliders().size(), 4u);  // its own box, A, B and the part's box two levels down

  struct Change {
    const char* what;
    std::function<void()> apply;
    std::vector<const Collider*> in, out;
  };
  std::vector<Change> changes = {
      {"deactivate B", [&] { b->SetActive(false); }, {ca, cp}, {cb}},
      {"activate B", [&] { b->SetActive(true); }, {ca, cb}, {}},
      {"disable A's collider", [&] { ca->SetEnabled(false); }, {cb}, {ca}},
      {"enable it", [&] { ca->SetEnabled(true); }, {ca}, {}},
      {"a body on the part", [&] { part->AddComponent<Rigidbody>()->SetUseGravity(false); }, {ca, cb}, {cp}},
      {"the part's body destroyed", [&] { Destroy(part->GetComponent<Rigidbody>()); }, {cp}, {}},
      {"A re-parented out", [&] { a->transform()->SetParent(nullptr); }, {cb, cp}, {ca}},
      {"A back in", [&] { a->transform()->SetParent(car->transform()); }, {ca}, {}},
  };
  for (auto& c : changes) {
    SCOPED_TRACE(c.what);
    c.apply();
    Steps(2);  // a destroy lands at the end of the frame, the compound follows at the next step
    for (const Collider* x : c.in) EXPECT_TRUE(Has(rb, x));
    for (const Collider* x : c.out) EXPECT_FALSE(Has(rb, x));
  }
  EXPECT_EQ(rb->mass(), 4.0f);  // the mass stays what the code set
}

TEST_F(CompoundTest, ColliderWithNoBodyAboveIsStatic) {
  GameObject* holder = game.Spawn("Holder");
  GameObject* wall = Box("Wall", {0, 0, 0}, {1, 4, 4}, holder->transform());
  Steps(1);
  EXPECT_EQ(world().stats().staticColliders, 1);
  EXPECT_EQ(wall->GetComponent<Collider>()->attachedRigidbody(), nullptr);
  // Moving the static collider's parent moves the collider.
  holder->transform()->SetPosition({5, 0, 0});
  RaycastHit hit;
  Physics::SyncTransforms();
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

TEST_F(CompoundTest, MovedChildMovesItsPartOfTheBody) {
  GameObject* car = Box("Car", {0, 0, 0}, {1, 1, 1});
  Body(car)->SetIsKinematic(true);
  GameObject* wheel = Box("Wheel", {3, 0, 0}, {1, 1, 1}, car->transform());
  Steps(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({3, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, wheel->GetComponent<Collider>());
  wheel->transform()->SetLocalPosition({3, -2, 0});
  Steps(1);
  ASSERT_TRUE(Physics::Raycast({3, 5, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.distance, 5 + 2 - 0.5f, 1e-3f);
}

TEST_F(CompoundTest, ParentedBodyRidesAMovingPlatform) {
  GameObject* platform = Box("Platform", {0, 0, 0}, {4, 0.5f, 4});
  Body(platform)->SetIsKinematic(true);
  GameObject* box = Box("Box", {0, 0.75f, 0}, {1, 1, 1}, platform->transform());
  Body(box);
  Steps(10);
  for (int i = 0; i < 100; ++i) {
    platform->transform()->SetPosition(platform->transform()->position() + Vec3{0.02f, 0.005f, 0});
    Steps(1);
  }
  // Carried 2 m along and 0.5 m up, still resting on the platform.
  EXPECT_NEAR(box->transform()->position().x, 2, 0.02f);
  EXPECT_NEAR(box->transform()->position().y, 0.5f + 0.75f, 0.02f);
  EXPECT_NEAR(box->transform()->localPosition().y, 0.75f, 0.02f);
}

// A driver that moves its body 0.0288 along x every step, keeping the height physics gives it.
class PositionDriver : public Behaviour {
 public:
  void FixedUpdate() override {
    auto* rb = GetComponent<Rigidbody>();
    Vec3 p = rb->position();
    rb->SetPosition({p.x + 0.0288f, p.y, p.z});
  }
};

// Two tables with a gap between them and a car-like body: a box on four capsule tyres.
GameObject* BuildGapCourse(PhysicsTest& t, float gap) {
  t.Box("TableA", {-5, -0.5f, 0}, {10, 1, 4});
  t.Box("TableB", {gap + 5, -0.5f, 0}, {10, 1, 4});
  GameObject* car = t.Box("Car", {-2, 0.5f, 0}, {2, 0.2f, 1});
  for (float x : {-0.8f, 0.8f})
    for (float z : {-0.4f, 0.4f}) {
      GameObject* tyre = t.game.Spawn("Tyre", car->transform());
      tyre->transform()->SetLocalPosition({x, -0.25f, z});
      auto* cap = tyre->AddComponent<CapsuleCollider>();
      cap->SetDirection(2);
      cap->SetRadius(0.25f);
      cap->SetHeight(0.45f);
    }
  Rigidbody* rb = car->AddComponent<Rigidbody>();
  rb->SetMass(5);
  rb->SetConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationY |
                     RigidbodyConstraints::FreezePositionZ);
  rb->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
  rb->SetSleepThreshold(0);
  car->AddComponent<PositionDriver>();
  return car;
}

// Wheelbase 1.6, tyres 0.5 across. A gap narrower than the wheelbase and the tyres is rolled over: each tyre
// rides from one edge to the other while the other axle carries the car. (A stiff car tips into any gap its
// tyres fit in as soon as one axle hangs free; bridging wider gaps is what the game's parts are for.)
TEST_F(CompoundTest, CarCrossesAGapNarrowerThanItsWheelbase) {
  GameObject* car = BuildGapCourse(*this, 0.3f);
  float lowest = 10;
  for (int i = 0; i < 250; ++i) {
    Steps(1);
    lowest = std::min(lowest, car->transform()->position().y);
  }
  EXPECT_GT(car->transform()->position().x, 0.3f + 2);
  EXPECT_GT(lowest, 0.3f);                                    // never dropped into the gap
  EXPECT_NEAR(car->transform()->position().y, 0.5f, 0.02f);  // riding on the far table
  EXPECT_EQ(car->transform()->position().z, 0.0f);              // z frozen
}

TEST_F(CompoundTest, CarFallsIntoAGapWiderThanItsWheelbase) {
  GameObject* car = BuildGapCourse(*this, 2.4f);
  Steps(150);
  EXPECT_LT(car->transform()->position().y, -1.0f);
}

}  // namespace
}  // namespace engine::testing
