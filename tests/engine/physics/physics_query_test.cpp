// Ray queries against analytic answers, masks, triggers and compound bodies.
#include <cmath>
#include <functional>

#include "PhysicsTestSupport.h"

namespace engine::testing {
namespace {

using QueryTest = PhysicsTest;

// Lies flat at height y. The triples 0,2,1 and 0,3,2 are wound so that (second - first) x (third -
// first) points along +y, the normal the downward ray in the mesh case expects.
MeshPtr Quad(float half, float y) {
  auto m = std::make_shared<MeshData>();
  m->name = "quad";
  m->positions = {{-half, y, -half}, {half, y, -half}, {half, y, half}, {-half, y, half}};
  m->indices = {0, 2, 1, 0, 3, 2};
  m->RecalculateBounds();
  return m;
}

// The three low bits of i pick the signs of x, y and z, so corner 5 is (half, -half, half). The
// indices then name those corners, two triangles per face.
MeshPtr Cube(float half) {
  auto m = std::make_shared<MeshData>();
  m->name = "cube";
  for (int i = 0; i < 8; ++i) m->positions.push_back({i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half});
  m->indices = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1, 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
  m->RecalculateBounds();
  return m;
}

// Runs one table row at a time: build a scene, cast the ray, then compare the distance, point and
// normal with values worked out by hand.
TEST_F(QueryTest, RaycastDistancesMatchTheGeometry) {
  struct Case {
    const char* name;
    std::function<void(PhysicsTest&)> build;
    Vec3 origin, direction;
    float distance;
    Vec3 normal;
  };
  const float s2 = std::sqrt(2.0f);
  // With radius 0.5 and height 3 the caps end 1.5 from the centre and the side lies 0.5 from it.
  // From 5 away, that gives 3.5 along the axis and 4.5 across it.
  auto capsule = [](PhysicsTest& t, int dir) {
    auto* c = t.game.Spawn("Capsule")->AddComponent<CapsuleCollider>();
    c->SetRadius(0.5f);
    c->SetHeight(3);
    c->SetDirection(dir);
  };
  // Distances are world lengths even where the direction isn't a unit vector: the diagonal ray
  // runs from (3, 3) to the edge at (1, 1), which is 2 * sqrt(2). In the turned box the face plane
  // lies 1 from the centre along its normal, so the x axis crosses it at 1 / cos(30), about 1.155.
  std::vector<Case> cases = {
      {"box from above", [](PhysicsTest& t) { t.Box("B", {0, 0, 0}, {2, 2, 2}); }, {0, 5, 0}, {0, -1, 0}, 4, {0, 1, 0}},
      {"box turned 30 degrees",
       [](PhysicsTest& t) { t.Box("B", {0, 0, 0}, {2, 2, 2})->transform()->SetRotation(Quat::Euler(0, 30, 0)); },
       {5, 0, 0}, {-1, 0, 0}, 5 - 1 / std::cos(30 * kDeg2Rad), {std::cos(30 * kDeg2Rad), 0, -0.5f}},
      {"box with a centre, scaled",
       [](PhysicsTest& t) {
         // The scale of 4 applies to the centre as well as the size: the centre moves to x = 1 and
         // the half width becomes 2, so the near face is at x = 3, 2 from the ray's origin.
         GameObject* g = t.Box("B", {0, 0, 0}, {1, 1, 1});
         g->transform()->SetLocalScale({4, 1, 1});
         g->GetComponent<BoxCollider>()->SetCenter({0.25f, 0, 0});
       },
       {5, 0, 0}, {-1, 0, 0}, 5 - (1 + 2), {1, 0, 0}},
      {"capsule along y, cap", [&](PhysicsTest& t) { capsule(t, 1); }, {0, 5, 0}, {0, -1, 0}, 3.5f, {0, 1, 0}},
      {"capsule along y, side", [&](PhysicsTest& t) { capsule(t, 1); }, {5, 0.3f, 0}, {-1, 0, 0}, 4.5f, {1, 0, 0}},
      {"capsule along x", [&](PhysicsTest& t) { capsule(t, 0); }, {5, 0, 0}, {-1, 0, 0}, 3.5f, {1, 0, 0}},
      {"capsule along z", [&](PhysicsTest& t) { capsule(t, 2); }, {0, 0, -5}, {0, 0, 1}, 3.5f, {0, 0, -1}},
      {"triangle mesh",
       [](PhysicsTest& t) { t.game.Spawn("Mesh")->AddComponent<MeshCollider>()->SetSharedMesh(Quad(5, 1)); },
       {1, 5, 1}, {0, -1, 0}, 4, {0, 1, 0}},
      {"convex mesh",
       [](PhysicsTest& t) {
         auto* m = t.game.Spawn("Hull")->AddComponent<MeshCollider>();
         m->SetConvex(true);
         m->SetSharedMesh(Cube(1));
       },
       {0, 5, 0}, {0, -1, 0}, 4, {0, 1, 0}},
      {"a diagonal ray",
       [](PhysicsTest& t) { t.Box("B", {0, 0, 0}, {2, 2, 2}); }, {3, 3, 0}, {-1, -1, 0}, 2 * s2, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows build around the same spot, so a collider left from the row before would spoil the
    // next answer.
    Clear();
    c.build(*this);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit));
    // The convex hull carries a 1 cm skin.
    EXPECT_NEAR(hit.distance, c.distance, 0.012f);
    // Uses the reported distance, not the expected one, so point and distance must agree far more
    // tightly than the skin tolerance allows.
    EXPECT_NEAR(Distance(hit.point, c.origin + c.direction.Normalized() * hit.distance), 0, 1e-4f);
    // A zero normal marks a row without a normal check: the diagonal ray meets an edge, where
    // either face's normal would do.
    if (c.normal.SqrLength() > 0) {
      EXPECT_NEAR(Distance(hit.normal, c.normal), 0, 0.01f);
    }
    // The 0.1 cut is well beyond the 0.012 tolerance, so a correct hit distance can't slip inside
    // the shortened ray.
    EXPECT_FALSE(Physics::Raycast(c.origin, c.direction, c.distance - 0.1f));  // too short
  }
}

// Along +z the near faces stand at 1.5 (zone), 4.5 (wall) and 7.5 (hidden). Each query drops
// another candidate, so the collider it reports shows which filter worked.
TEST_F(QueryTest, MasksTriggersAndStartInside) {
  GameObject* wall = Box("Wall", {0, 0, 5}, {4, 4, 1});
  wall->SetLayer(LayerMask::NameToLayer("Platform"));
  GameObject* zone = Box("Zone", {0, 0, 2}, {4, 4, 1});
  zone->GetComponent<Collider>()->SetIsTrigger(true);
  GameObject* hidden = Box("Hidden", {0, 0, 8}, {4, 4, 1});
  hidden->SetLayer(2);  // "Ignore Raycast"
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject(), zone);  // triggers count by default
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject(), wall);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  // Has every layer bit but Platform, so it still includes layer 2 and the ray reaches the hidden
  // box. Combining it with DefaultRaycastLayers below removes layer 2 too, and nothing is left to
  // hit.
  int notPlatform = ~LayerMask::GetMask({"Platform"});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, notPlatform, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject(), hidden);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, notPlatform & Physics::DefaultRaycastLayers,
                                QueryTriggerInteraction::Ignore));
  // From inside the wall only what lies beyond it is hit.
  ASSERT_TRUE(Physics::Raycast({0, 0, 5}, {0, 0, 1}, hit, 100, Physics::AllLayers));
  // AllLayers makes layer 2 visible, and the zone lies behind the origin, so skipping the wall
  // around the origin leaves this box.
  EXPECT_EQ(hit.collider->gameObject(), hidden);
}

TEST_F(QueryTest, RaycastAllReportsEachColliderOnceNearestFirst) {
  GameObject* car = Box("Car", {0, 0, 0}, {1, 1, 1});
  Rigidbody* rb = Body(car);
  rb->SetIsKinematic(true);
  // Has no Rigidbody of its own; being a child of the car, it counts as part of the car's compound
  // body.
  GameObject* tyre = Box("Tyre", {0, 0, 3}, {1, 1, 1}, car->transform());
  Box("Far", {0, 0, 6}, {1, 1, 1});
  auto hits = Physics::RaycastAll({0, 0, -5}, {0, 0, 1}, 20);
  ASSERT_EQ(hits.size(), 3u);
  // The ray starts at z = -5 and the near faces are at -0.5, 2.5 and 5.5, which gives 4.5, 7.5 and
  // 10.5.
  EXPECT_NEAR(hits[0].distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hits[1].distance, 7.5f, 1e-3f);
  EXPECT_NEAR(hits[2].distance, 10.5f, 1e-3f);
  EXPECT_EQ(hits[1].collider->gameObject(), tyre);
  EXPECT_EQ(hits[1].rigidbody, rb);
  // For a collider on a child, the hit's transform is that of the body, while its collider still
  // names the child.
  EXPECT_EQ(hits[1].transform, car->transform());
  EXPECT_EQ(hits[2].rigidbody, nullptr);
}

TEST_F(QueryTest, ColliderClosestPointAndOwnRaycast) {
  GameObject* b = Box("B", {1, 0, 0}, {2, 2, 2});
  auto* cap = game.Spawn("C")->AddComponent<CapsuleCollider>();
  cap->transform()->SetPosition({0, 10, 0});
  cap->SetRadius(1);
  // Height includes the caps: around y = 10 the capsule spans 8 to 12, and its core segment runs
  // from 9 to 11.
  cap->SetHeight(4);
  Collider* box = b->GetComponent<Collider>();
  EXPECT_EQ(box->ClosestPoint({5, 0.5f, 0}), Vec3(2, 0.5f, 0));
  EXPECT_EQ(box->ClosestPoint({1, 0.5f, 0}), Vec3(1, 0.5f, 0));  // inside: the point itself
  Vec3 q = cap->ClosestPoint({0, 20, 0});
  EXPECT_NEAR(Distance(q, {0, 12, 0}), 0, 1e-4f);
  // Level with the core segment, so the nearest point lies straight in on the side, at radius 1.
  q = cap->ClosestPoint({3, 10.5f, 0});
  EXPECT_NEAR(Distance(q, {1, 10.5f, 0}), 0, 1e-4f);
  Bounds bb = cap->bounds();
  EXPECT_NEAR(Distance(bb.min(), {-1, 8, -1}), 0, 1e-3f);
  RaycastHit hit;
  ASSERT_TRUE(box->Raycast({1, 10, 0}, {0, -1, 0}, hit, 100));  // the capsule is in the way but not asked
  // From y = 10 down to the box's top at y = 1.
  EXPECT_NEAR(hit.distance, 9, 1e-3f);
  EXPECT_FALSE(box->Raycast({1, 10, 0}, {0, 1, 0}, hit, 100));
}

}  // namespace
}  // namespace engine::testing
