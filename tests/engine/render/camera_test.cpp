/*
 * Checks the camera's coordinate conversions, its choice as main camera, what counts as in view,
 * and the order in which visible objects are batched for drawing. The CameraTest fixture places a
 * moved and tilted camera, while the other tests leave theirs at the origin so that the expected
 * edges can be worked out by hand. Screen settings are shared by the whole process, so each test
 * starts from the default 1080 × 1920 screen.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Geometry.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestGame.h"

namespace engine {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::ResetToDefault();
    game.NewScene();
    GameObject* go = game.Spawn("Camera");
    // A position off the origin and a turn about two axes make a conversion that skips either one
    // fail.
    go->transform()->SetPosition({1, 2, -10});
    go->transform()->SetEulerAngles({10, 20, 0});
    cam = go->AddComponent<Camera>();
  }
  // One test changes the resolution, and the change would otherwise carry over into later tests.
  void TearDown() override { Screen::ResetToDefault(); }
  testing::TestGame game;
  Camera* cam = nullptr;
};

TEST_F(CameraTest, ScreenWorldScreenRoundTripsForBothProjections) {
  // x and y are pixels and z is the distance in front of the camera. The list takes in the centre
  // and two opposite corners.
  const Vec3 points[] = {{540, 960, 5}, {0, 0, 1}, {1080, 1920, 50}, {100, 1500, 0.5f}, {700, 300, 20}};
  for (bool ortho : {false, true}) {
    cam->orthographic = ortho;
    for (Vec3 s : points) {
      Vec3 w = cam->ScreenToWorldPoint(s);
      Vec3 back = cam->WorldToScreenPoint(w);
      EXPECT_NEAR(back.x, s.x, 0.02f) << "ortho " << ortho;
      EXPECT_NEAR(back.y, s.y, 0.02f) << "ortho " << ortho;
      // The tolerance grows with depth, as float error does: 0.05 at z = 50, but still 0.001 at z
      // = 0.5.
      EXPECT_NEAR(back.z, s.z, 1e-3f * std::max(1.0f, s.z)) << "ortho " << ortho;
      Vec3 v = cam->ScreenToViewportPoint(s);
      Vec3 vs = cam->ViewportToScreenPoint(v);
      EXPECT_NEAR(vs.x, s.x, 1e-3f);
      Vec3 vw = cam->ViewportToWorldPoint(v);
      // Going by way of the viewport must reach the same world point as going straight from the
      // screen.
      EXPECT_NEAR(Distance(vw, w), 0, 1e-3f * std::max(1.0f, s.z));
    }
  }
}

TEST_F(CameraTest, PointAheadIsAtTheScreenCentreAndUpIsUp) {
  Vec3 ahead = cam->transform()->position() + cam->transform()->forward() * 7;
  Vec3 s = cam->WorldToScreenPoint(ahead);
  EXPECT_NEAR(s.x, 540, 0.01f);
  EXPECT_NEAR(s.y, 960, 0.01f);
  EXPECT_NEAR(s.z, 7, 1e-4f);
  // Origin bottom-left: a point above and to the right lands up and right of the centre.
  Vec3 ur = ahead + cam->transform()->up() + cam->transform()->right();
  Vec3 su = cam->WorldToScreenPoint(ur);
  EXPECT_GT(su.x, 540);
  EXPECT_GT(su.y, 960);
}

TEST_F(CameraTest, RayThroughAScreenPointPassesThroughItsWorldPoint) {
  Vec3 s{250, 1400, 0};
  Ray r = cam->ScreenPointToRay(s);
  Vec3 target = cam->ScreenToWorldPoint({s.x, s.y, 12});
  Vec3 d = target - r.origin;
  // Taking away the part of `d` that runs along the ray leaves its sideways distance. With d = (3,
  // 4, 0) and direction (1, 0, 0), (0, 4, 0) remains, so off = 4. This needs a direction of length
  // 1, which is checked below.
  float off = (d - r.direction * Dot(d, r.direction)).Length();
  EXPECT_NEAR(off, 0, 1e-3f);
  // A ray pointing backwards would also have a sideways distance of zero; this rules it out.
  EXPECT_GT(Dot(r.direction, cam->transform()->forward()), 0.5f);
  EXPECT_NEAR(r.direction.Length(), 1, 1e-5f);
}

TEST_F(CameraTest, AspectFollowsTheScreenUnlessSet) {
  EXPECT_NEAR(cam->aspect(), 1080.0f / 1920.0f, 1e-6f);
  Screen::SetResolution(1080, 2340, 400);
  EXPECT_NEAR(cam->aspect(), 1080.0f / 2340.0f, 1e-6f);
  EXPECT_EQ(cam->pixelHeight(), 2340);
  // A set aspect wins over the screen's 1080 / 2340, about 0.46, until ResetAspect makes it follow
  // the screen again.
  cam->SetAspect(2.0f);
  EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
  cam->ResetAspect();
  EXPECT_NEAR(cam->aspect(), 1080.0f / 2340.0f, 1e-6f);
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  cam->gameObject()->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), cam);
  cam->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  cam->SetEnabled(true);
  // The component is enabled again at this point, so only the inactive object can keep it from
  // being main.
  cam->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

// A camera at the origin looking along +z with a 60° vertical field of view on a 1080 × 1920 screen: at
// z = 10 the view is ±5.77 high and ±3.25 wide.
TEST(FrustumTest, BoxesInAndOutOfView) {
  Screen::ResetToDefault();
  testing::TestGame game;
  game.NewScene();
  auto* cam = game.Spawn("Camera")->AddComponent<Camera>();
  cam->farClipPlane = 100;
  // The "across" cases have their centre outside the view, such as y = 6.5 against an edge at
  // 5.77, yet must count as visible. A test of the centre alone would get them wrong.
  struct Case { Vec3 centre; float extent; bool visible; const char* what; };
  const Case cases[] = {
      {{0, 0, 10}, 1, true, "straight ahead"},
      {{0, 0, -5}, 1, false, "behind"},
      {{0, 0, 150}, 1, false, "beyond the far plane"},
      {{0, 0, 100.5f}, 1, true, "across the far plane"},
      {{0, 0, 0.1f}, 0.1f, false, "in front of the near plane"},
      {{0, 12, 10}, 1, false, "above"},
      {{0, 6.5f, 10}, 1, true, "across the top edge"},
      {{5.5f, 0, 10}, 1, false, "right of a narrow portrait view"},
      {{3.9f, 0, 10}, 1, true, "across the right edge"},
      {{-30, 0, 10}, 1, false, "far left"},
  };
  auto planes = GeometryUtility::CalculateFrustumPlanes(*cam);
  for (const Case& c : cases) {
    Bounds b{c.centre, {c.extent, c.extent, c.extent}};
    EXPECT_EQ(GeometryUtility::TestPlanesAABB(planes, b), c.visible) << c.what;
    // The camera's own check must agree with the planes worked out from it.
    EXPECT_EQ(cam->IsVisible(b), c.visible) << c.what;
  }
}

TEST(FrustumTest, RendererVisibilityFollowsItsObject) {
  Screen::ResetToDefault();
  testing::TestGame game;
  game.NewScene();
  auto* cam = game.Spawn("Camera")->AddComponent<Camera>();
  GameObject* box = game.Spawn("Box");
  box->AddComponent<MeshFilter>()->SetMesh(MeshLibrary::Find("Box"));
  auto* r = box->AddComponent<MeshRenderer>();
  box->transform()->SetPosition({0, 0, 10});
  EXPECT_TRUE(r->IsVisibleFrom(*cam));
  box->transform()->SetPosition({0, 0, -10});
  EXPECT_FALSE(r->IsVisibleFrom(*cam));
  // A child's bounds move with its parent.
  GameObject* parent = game.Spawn("Parent");
  // From here on the box's place is relative to the parent. With a local position of zero it sits
  // at the parent's z = 20, where it is in view again.
  box->transform()->SetParent(parent->transform(), false);
  box->transform()->SetLocalPosition({0, 0, 0});
  parent->transform()->SetPosition({0, 0, 20});
  EXPECT_TRUE(r->IsVisibleFrom(*cam));
  // At z = 20 the view is about ±6.5 wide. The centre at x = 45 is far outside, but 100 wide means
  // reaching from -5 to 95, so the scale has to count in the bounds.
  box->transform()->SetLocalScale({100, 1, 1});
  parent->transform()->SetPosition({45, 0, 20});
  EXPECT_TRUE(r->IsVisibleFrom(*cam)) << "a box 100 wide reaches back into view";
}

// Opaque batches are drawn near to far, so what they hide fails the depth test before it is shaded; copies of
// one mesh and material stay in one batch whatever lies between them.
TEST(DrawListTest, OpaqueBatchesRunNearToFarAndKeepCopiesTogether) {
  Screen::ResetToDefault();
  testing::TestGame game;
  game.NewScene();
  auto* cam = game.Spawn("Camera")->AddComponent<Camera>();
  // The farthest object stands at z = 40, so the far plane cuts none of them off.
  cam->farClipPlane = 100;
  struct Placed { const char* mesh; float z; };
  // The order is mixed on purpose. The boxes at 30 and 9 share a batch placed by its nearest copy,
  // so it follows the sphere at 6 and precedes the cylinder at 18, even though one box lies behind
  // that cylinder.
  const Placed placed[] = {{"Box", 30}, {"Sphere", 6}, {"Box", 9}, {"Cylinder(0.5,1)", 18}, {"Tyre", 40}};
  for (const Placed& p : placed) {
    GameObject* go = game.Spawn(p.mesh);
    go->transform()->SetPosition({0, 0, p.z});
    go->AddComponent<MeshFilter>()->SetMesh(MeshLibrary::Find(p.mesh));
    go->AddComponent<MeshRenderer>();
  }
  SceneDrawList list;
  BuildDrawList(*cam, list);
  std::vector<std::string> order;
  std::vector<uint32_t> counts;
  for (const DrawBatch& b : list.opaque) {
    order.push_back(b.mesh->name);
    counts.push_back(b.instanceCount);
  }
  const std::vector<std::string> nearToFar = {MeshLibrary::Find("Sphere")->name, MeshLibrary::Find("Box")->name,
                                              MeshLibrary::Find("Cylinder(0.5,1)")->name, MeshLibrary::Find("Tyre")->name};
  EXPECT_EQ(order, nearToFar);
  // Five objects make four batches, and the 2 stands for the pair of boxes.
  EXPECT_EQ(counts, (std::vector<uint32_t>{1, 2, 1, 1}));
}

}  // namespace
}  // namespace engine
