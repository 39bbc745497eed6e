/*
 * Checks the order in which Euler angles combine, and how world placement, change versions and
 * activity pass down a transform hierarchy, against values worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/testing/TestGame.h"

using namespace engine;

namespace {
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Transforms, EulerAnglesApplyZThenXThenY) {
  struct Case { Vec3 euler; Vec3 in; Vec3 out; };
  const Case cases[] = {
      {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
      {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
      // z first, then x: right turns up (z), then up turns forward (x).
      {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
  };
  for (auto& c : cases) ExpectNear(Quat::Euler(c.euler) * c.in, c.out);
  for (Vec3 e : {Vec3{10, 20, 30}, Vec3{350, 45, 5}, Vec3{80, 200, 100}}) {
    Quat q = Quat::Euler(e);
    // Compares rotations, not angle triples, since one rotation has many triples: 350 degrees
    // about an axis may come back as -10.
    EXPECT_LT(Quat::Angle(Quat::Euler(q.EulerAngles()), q), 0.01f);
  }
}

TEST(Transforms, ParentingKeepsWorldPlacementOrLocalOnRequest) {
  engine::testing::TestGame game;
  GameObject* parent = game.Spawn("P");
  parent->transform()->SetPosition({10, 0, 0});
  parent->transform()->SetRotation(Quat::Euler(0, 90, 0));
  parent->transform()->SetLocalScale({2, 2, 2});
  GameObject* child = game.Spawn("C");
  child->transform()->SetPosition({10, 0, 2});
  child->transform()->SetParent(parent->transform());
  ExpectNear(child->transform()->position(), {10, 0, 2});
  // The child is (0, 0, 2) from the parent in the world. The parent's 90 degree turn maps local -x
  // to world +z and its scale doubles lengths, so local (-1, 0, 0) lands there.
  ExpectNear(child->transform()->localPosition(), {-1, 0, 0});
  ExpectNear(child->transform()->lossyScale(), {1, 1, 1});
  uint64_t v = child->transform()->changeVersion();
  parent->transform()->SetPosition({0, 0, 0});
  EXPECT_GT(child->transform()->changeVersion(), v) << "a parent's move is a change of the child";
  ExpectNear(child->transform()->position(), {0, 0, 2});

  GameObject* other = game.Spawn("O");
  // With false the local values are kept instead, so an object at the local origin jumps to the
  // child's position.
  other->transform()->SetParent(child->transform(), false);
  ExpectNear(other->transform()->position(), {0, 0, 2});
  EXPECT_EQ(other->transform()->GetSiblingIndex(), 0);
  // The path starts below the transform it is asked of, so "P" is not part of it.
  EXPECT_EQ(parent->transform()->Find("C/O"), other->transform());
  parent->transform()->SetParent(other->transform());  // a cycle is refused
  EXPECT_EQ(parent->transform()->parent(), nullptr);

  parent->SetActive(false);
  EXPECT_FALSE(other->activeInHierarchy());
  // Only an ancestor was inactive, so leaving the hierarchy is enough to make the object active
  // again.
  other->transform()->SetParent(nullptr);
  EXPECT_TRUE(other->activeInHierarchy());
}
