// The finish: the finish line's celebration, the finish target's delays and the guard of the win.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Animator.h"
#include "game/core/CarManager.h"
#include "game/parts/TyrePosition.h"
#include "game/ui/UIManager.h"
#include "game/world/FinishTarget.h"
#include "game/world/StacksParent.h"
#include "tests/game/drive/DriveLevel.h"

using drivetest::DriveLevel;
using engine::PlayerPrefs;

namespace {

/// Time from the win to the car's stop.
double WinToStop(DriveLevel& l) {
  // The checks here are EXPECT because ASSERT cannot be used in a function that returns a value.
  // After a timeout the function still returns a number, and the caller's comparison is then
  // meaningless.
  EXPECT_TRUE(l.HoldGoUntil([&] { return l.Won(); }, 14));
  // Unscaled time is read at both ends, so a change of the time scale between win and stop would
  // not distort the result.
  const double won = engine::Time::unscaledTimeAsDouble();
  EXPECT_TRUE(l.game.RunUntil([&] { return l.hub().StuckBool; }, 3));
  return engine::Time::unscaledTimeAsDouble() - won;
}

}  // namespace

TEST(Finish, ATyreReachingTheTargetWinsAfter1_5sAndTheFrontSlotAfter0_8s) {
  {
    // The inner block destroys this level before the second one is built, so two games are never
    // alive together.
    DriveLevel l(3);
    l.Build(2, 5);
    EXPECT_NEAR(WinToStop(l), 1.5, 0.05) << "a tyre on the Tyre layer comes first";
  }
  DriveLevel l(3);
  // Four tyres leave the front slot empty; made slot 0, it meets the target before any tyre.
  l.Build(2, 4);
  // This is a reference to the hub's own list, so the swap changes which slot the game sees as
  // slot 0.
  auto& slots = l.hub().TyrePositions;
  std::swap(slots[0], slots[4]);
  EXPECT_NEAR(WinToStop(l), 0.8, 0.05);
}

TEST(Finish, TheLineCelebratesOnceAndThePanelOpensHalfASecondAfterTheTarget) {
  DriveLevel l(3);
  l.Build(2, 5);
  FinishTarget* target = l.At("Course/FinishGoal")->GetComponent<FinishTarget>();
  ASSERT_TRUE(l.HoldGoUntil([&] { return l.hub().OnetimeSound; }, 14));
  EXPECT_TRUE(target->finishParticles[0]->activeSelf());
  EXPECT_EQ(target->StickMen[0]->currentStateName(), "Cheer");
  EXPECT_FALSE(l.hud().EverythingElse->activeSelf());
  // The cash serves as the sign that the panel has opened: it must still be unchanged 0.45 s after
  // the stop and 200 higher at 0.55 s, which brackets the half second.
  const int cash = PlayerPrefs::GetInt("PlayerCash");
  ASSERT_TRUE(l.game.RunUntil([&] { return l.hub().StuckBool; }, 4));
  l.game.Seconds(0.45);
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), cash) << "not yet";
  l.game.Seconds(0.1);
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), cash + 200) << "the level-complete panel opened";
}

TEST(Finish, AFallAfterTheWinIsRefusedAndTheCarriedBlocksAreAwaited) {
  DriveLevel l(3);
  auto* stacks = l.game.Spawn("Stacks")->AddComponent<StacksParent>();
  stacks->StackCounter = 2;
  l.Build(2, 5);
  ASSERT_TRUE(l.HoldGoUntil([&] { return l.Won(); }, 14));
  l.hub().Falling();
  l.game.Seconds(2.5);
  EXPECT_FALSE(l.Failed()) << "no failure panel after a win";
  // With no blocks the panel would open about 1.5 + 0.5 = 2.0 s after the win, and this reading is
  // taken at about 2.5 s. A payment made too early would already be in it, and the last check
  // would then miss its 200.
  const int cash = PlayerPrefs::GetInt("PlayerCash");
  EXPECT_TRUE(l.hub().StuckBool);
  l.game.Seconds(1.0);
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), cash) << "two blocks still on the car";
  stacks->StackCounter = 0;
  l.game.Seconds(0.2);
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), cash + 200);
}

TEST(Finish, AContactAfterTheLevelFailedOrATyreInATutorialLevelDoesNothing) {
  for (bool tutorial : {false, true}) {
    SCOPED_TRACE(tutorial ? "tutorial level: only tyre slot 9 counts" : "after a failure");
    DriveLevel l(3);
    l.Build(2, 5);
    FinishTarget* target = l.At("Course/FinishGoal")->GetComponent<FinishTarget>();
    // Both flags are set after the build and before the drive, so the contact itself meets them.
    if (tutorial)
      l.hud().levelTutorailBoolForGameWin = true;
    else
      l.hud().levelfailed = true;
    const int cash = PlayerPrefs::GetInt("PlayerCash");
    // The wait is on the car's position, since in these cases no win will come to end it.
    ASSERT_TRUE(l.HoldGoUntil([&] { return l.CarPosition().x > 11.5f; }, 14)) << "the car crossed the target";
    EXPECT_FALSE(l.Won());
    // The stop is a delayed call, so it is not enough that nothing has happened yet: none may be
    // pending either.
    EXPECT_FALSE(target->IsInvoking("MoveBoolDisabler"));
    l.game.Seconds(2.0);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), cash) << "no level-complete panel";
  }
}
