// Level 17's fold-out bridge, seesaw and bridge of planks, played through the HUD: built by taps, driven by
// holding Go.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/core/CarManager.h"
#include "engine/tween/DOTween.h"
#include "game/parts/Tyre.h"
#include "game/world/SeasawMove.h"
#include "tests/game/drive/DriveLevel.h"

using drivetest::DriveLevel;

namespace {

constexpr int kLevel = 17;
constexpr int kPlanks = 9;
constexpr float kGapStart = 5.0f, kGapEnd = 6.8f;    // the gap the fold-out bridge half closes
constexpr float kBridgeStart = 16.0f, kPlankWidth = 0.4f;

engine::GameObject* Plank(DriveLevel& l, int i) {
  return l.At("Course/PlankBridge/Planks/Plank" + std::to_string(i + 1));
}

bool Shown(engine::GameObject* plank) {
  return plank->GetComponent<engine::Renderer>()->enabled() &&
         plank->layer() == engine::LayerMask::NameToLayer("BridgePlank");
}

bool Hidden(engine::GameObject* plank) {
  return !plank->GetComponent<engine::Renderer>()->enabled() &&
         plank->layer() == engine::LayerMask::NameToLayer("BridgePlankIgnore");
}

float Tilt(DriveLevel& l) {
  float z = l.At("Course/Seesaw/Beam")->transform()->localEulerAngles().z;
  return z > 180 ? z - 360 : z;
}

}  // namespace

TEST(Level17, ALongEnoughCarWinsAndAShortOneFallsIntoTheGapTheBridgeOnlyHalfCloses) {
  struct Case {
    int platforms, tyres;
    bool wins;
  };
  for (const Case& c : {Case{2, 4, true}, Case{1, 4, true}, Case{0, 2, false}, Case{0, 3, false}}) {
    SCOPED_TRACE(testing::Message() << c.platforms << " platforms, " << c.tyres << " tyres");
    DriveLevel l(kLevel);
    l.Build(c.platforms, c.tyres);
    ASSERT_EQ(int(l.hub().ActiveTyres.size()), c.tyres);
    ASSERT_TRUE(l.HoldGoUntil([&] { return l.Won() || l.Failed(); }, 40));
    EXPECT_EQ(l.Won(), c.wins);
    if (!c.wins) {
      EXPECT_GT(l.CarPosition().x, kGapStart - 1);
      EXPECT_LT(l.CarPosition().x, kGapEnd + 0.5f) << "lost in the first gap";
    }
  }
}

TEST(Level17, TheSeesawTipsUnderTheFirstTyreAndTheCarSwingsUntilATyreLeavesIt) {
  DriveLevel l(kLevel);
  l.Build(2, 4);
  EXPECT_NEAR(Tilt(l), 14.0f, 1e-3f) << "tipped back, its near end on the table";
  l.PressGo();
  ASSERT_TRUE(l.game.RunUntil([&] { return l.hub().isCarSwinging; }, 15));
  const float swingAt = l.CarPosition().x;
  EXPECT_GT(swingAt, 10.0f) << "on the plank";
  EXPECT_LT(swingAt, 11.6f) << "before the pivot";
  ASSERT_TRUE(l.game.RunUntil([&] { return !l.hub().isCarSwinging; }, 3));
  EXPECT_LT(Tilt(l), 0.0f) << "tipped over by the time a tyre leaves the middle";
  // Landing, the seesaw kicks the car up (the hub's ForceAdder, bound to the tilt's end in the level): the car,
  // coming down the tilting plank, rises.
  float before = 0;
  ASSERT_TRUE(l.game.RunUntil([&] {
    before = l.hub().Body()->velocity().y;
    return Tilt(l) < -13.999f;
  }, 3));
  l.game.Frames(2);
  EXPECT_LT(before, 0.0f);
  EXPECT_GT(l.hub().Body()->velocity().y, 0.3f) << "kicked up as the seesaw lands";
  ASSERT_TRUE(l.game.RunUntil([&] { return l.CarPosition().x > 13.5f; }, 5)) << "the car rides down the far side";
  l.ReleaseGo();
  EXPECT_NEAR(Tilt(l), -14.0f, 1e-3f);
  auto* plank = l.At("Course/Seesaw/Beam/Plank");
  for (engine::BoxCollider* box : plank->GetComponents<engine::BoxCollider>()) {
    ASSERT_TRUE(box->sharedMaterial());
    EXPECT_EQ(box->sharedMaterial()->dynamicFriction, 0.0f) << "slippery once tipped";
  }
  EXPECT_FALSE(l.Failed());
}

TEST(Level17, TheBridgeFoldsOutForAPartOfTheCarButNotForAPartInTheHand) {
  DriveLevel l(kLevel);
  l.Build(1, 2);
  engine::Transform* hinge = l.At("Course/FoldBridge/Hinge")->transform();
  engine::GameObject* trigger = l.At("Course/FoldBridge/Trigger");
  const engine::Vec3 inside = trigger->transform()->position();
  // A loose platform-layer body standing in for a car part, moved in and out of the bridge's trigger.
  engine::GameObject* part = l.game.Spawn("LoosePart");
  part->SetLayer(engine::LayerMask::NameToLayer("Platform"));
  part->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
  part->AddComponent<engine::BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
  const engine::Vec3 away{0, 3, -3};
  part->transform()->SetPosition(away);
  l.game.Frames(2);

  ::Tyre* tyre = l.hub().ActiveTyres[0].Get();
  const engine::Vec2 a = l.ScreenOf(tyre->transform()->position());
  l.finger.Down(a);
  for (int i = 1; i <= 10; ++i) l.finger.Move(a + engine::Vec2{6.0f * float(i), 0});
  ASSERT_TRUE(l.hub().inHand);
  part->transform()->SetPosition(inside);
  l.game.Seconds(1.2);
  EXPECT_NEAR(hinge->localEulerAngles().z, 90.0f, 1e-3f) << "still standing while the player holds a part";
  l.finger.Up();
  l.game.Frames(2);
  ASSERT_FALSE(l.hub().inHand);

  part->transform()->SetPosition(away);
  l.game.Frames(3);
  part->transform()->SetPosition(inside);
  l.game.Seconds(1.2);
  EXPECT_NEAR(hinge->localEulerAngles().z, 0.0f, 1e-3f) << "folded flat over the gap";
  EXPECT_NEAR(l.At("Course/FoldBridge/Hinge/Deck")->transform()->position().x, kGapStart + 0.45f, 1e-3f);
}

TEST(Level17, ThePlanksShowAheadOfTheCarAndHideBehindIt) {
  DriveLevel l(kLevel);
  l.Build(2, 4);
  for (int i = 0; i < kPlanks; ++i) ASSERT_TRUE(Hidden(Plank(l, i))) << "plank " << i + 1 << " before the car comes";
  l.PressGo();
  // The planks come out in a run ahead of the car: all are there while its front is still on the first ones.
  auto allShown = [&] {
    for (int i = 0; i < kPlanks; ++i)
      if (!Shown(Plank(l, i))) return false;
    return true;
  };
  ASSERT_TRUE(l.game.RunUntil(allShown, 20));
  EXPECT_LT(l.CarPosition().x + 1.6f, kBridgeStart + 2 * kPlankWidth) << "the car's front";
  // Halfway over, the planks it has left behind are gone and those still ahead are there.
  ASSERT_TRUE(l.game.RunUntil([&] { return l.CarPosition().x > kBridgeStart + 2.6f; }, 5));
  EXPECT_TRUE(Hidden(Plank(l, 0)));
  EXPECT_TRUE(Shown(Plank(l, kPlanks - 1)));
  const float rear = l.CarPosition().x - 0.6f;
  for (int i = 0; i < kPlanks; ++i) {
    const float x = kBridgeStart + kPlankWidth * (float(i) + 0.5f);
    if (x > rear) EXPECT_TRUE(Shown(Plank(l, i))) << "plank " << i + 1 << " under the car";
  }
  ASSERT_TRUE(l.game.RunUntil([&] { return l.Won() || l.Failed(); }, 15));
  l.ReleaseGo();
  EXPECT_TRUE(l.Won());
  for (int i = 0; i < kPlanks; ++i) EXPECT_TRUE(Hidden(Plank(l, i))) << "plank " << i + 1 << " once the car is over";
  EXPECT_TRUE(l.At("Course/PlankBridge/Planks/ShowTrigger")->activeSelf()) << "the pair handed back";
  EXPECT_FALSE(l.At("Course/PlankBridge/Planks/HideTrigger")->activeSelf());
}

TEST(Level17, ACarThatStopsOnTheBridgeOfPlanksFallsThroughIt) {
  DriveLevel l(kLevel);
  l.Build(2, 4);
  ASSERT_TRUE(l.HoldGoUntil([&] { return l.CarPosition().x > kBridgeStart + 0.8f; }, 20));
  ASSERT_FALSE(l.Failed());
  ASSERT_TRUE(l.game.RunUntil([&] { return l.Failed(); }, 8)) << "the planks go from under a car that waits";
  EXPECT_TRUE(l.hub().Fell);
  EXPECT_LT(l.CarPosition().y, -0.5f);
}

TEST(Swinging, ACarThatStallsWhileSwingingIsStillJudgedOnceItStopsSwinging) {
  // A plank tilting away under a car held against a wall: the car stalls while it swings (that stall is let
  // pass), then the plank has gone and the car stands stuck; the failure must still come.
  DriveLevel l(3);
  l.Build(2, 3);
  engine::GameObject* wall = l.game.Spawn("Wall");
  wall->transform()->SetPosition({3.6f, 0.5f, 0});
  wall->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
  wall->AddComponent<engine::BoxCollider>()->SetSize({0.3f, 1.0f, 3.0f});
  engine::GameObject* plank = l.game.Spawn("TiltingPlank");
  plank->transform()->SetPosition({3.0f, 0.3f, 0});
  plank->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
  auto* trigger = plank->AddComponent<engine::BoxCollider>();
  trigger->SetIsTrigger(true);
  trigger->SetSize({1.6f, 0.8f, 3.0f});
  plank->AddComponent<SeasawMove>();
  ASSERT_TRUE(l.HoldGoUntil([&] { return l.hub().isCarSwinging; }, 8)) << "a tyre reaches the plank";
  l.PressGo();
  l.game.Seconds(1.5);
  EXPECT_FALSE(l.Failed()) << "a swinging car may stand";
  // The plank swings away from under the car, which stays against the wall.
  engine::DOMove(plank->transform(), {3.0f, -3.0f, 0}, 0.2f).SetUpdate(engine::UpdateType::Fixed);
  ASSERT_TRUE(l.game.RunUntil([&] { return !l.hub().isCarSwinging; }, 2));
  EXPECT_TRUE(l.game.RunUntil([&] { return l.Failed(); }, 3)) << "stuck once it no longer swings";
  EXPECT_LT(l.CarPosition().x, 3.6f);
}
