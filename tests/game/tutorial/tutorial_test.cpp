// The first tutorial, played by a new player: every tap and drag goes where the hand points.
#include <gtest/gtest.h>

#include "engine/physics/CapsuleCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CarManager.h"
#include "game/parts/Tyre.h"
#include "game/parts/TyrePosition.h"
#include "game/tutorial/Tutorial.h"
#include "game/tutorial/TutorialKeys.h"
#include "game/ui/GoButtonHolder.h"
#include "game/ui/UIManager.h"
#include "tests/game/flow/FlowGame.h"
#include "tests/game/tutorial/HandFollower.h"

namespace {

constexpr float kLowered = 0.5f;  // the tutorial's hand points this far below tyres and slots
constexpr int kLevel = 1;          // the first level of the map carries the first tutorial

class FirstTutorial : public tutorialtest::HandFollower {
 public:
  /// The first level, by default for a player who has not seen the tutorial (a fresh store).
  explicit FirstTutorial(Tutorials tutorials = Tutorials::New, bool playIntro = true)
      : HandFollower(kLevel, playIntro, tutorials, kLowered) {}

  /// The level placed afresh: a restart, or the next attempt (the store is kept, as the game keeps it).
  void Restart() {
    engine::Destroy(root);
    game.Frames(1);
    root = engine::Instantiate(engine::PrefabRef{"Level_" + std::to_string(kLevel)});
    ASSERT_NE(root, nullptr);
    game.Seconds(4.0);
  }

  Tutorial& tutorial() const { return *Tutorial::Instance(); }
  engine::Transform* hand() const override { return tutorial().Hand->transform(); }
  bool Complete() const { return engine::PlayerPrefs::GetInt(tutorial_keys::kTutorial) == 1; }

  /// Tyre button, the pop-up choice, up to the moment the hand points at the new tyre.
  void AddTheSecondTyre() {
    ASSERT_TRUE(game.RunUntil([&] { return HandShown(); }, 5.0));
    EXPECT_FALSE(GoShown());
    TapWhereTheHandPoints();  // the tyre button opens the pop-up
    TapWhereTheHandPoints();  // the pop-up's first press only arms it
    if (hub().ActiveTyres.size() < 2) TapWhereTheHandPoints();
    ASSERT_EQ(hub().ActiveTyres.size(), 2u);
  }
};

TEST(FirstTutorialTest, TeachesTheBuildByTheHandAndGoCompletesItOnce) {
  FirstTutorial level;
  EXPECT_FALSE(level.Complete());
  level.AddTheSecondTyre();
  Tyre* tyre = nullptr;
  TyrePosition* slot = level.PickUpThePointedTyre(tyre);
  ASSERT_EQ(tyre, level.hub().ActiveTyres[1].Get());
  ASSERT_EQ(slot, level.Slot(Tutorial::kTargetSlot));
  level.DropOn(slot);
  ASSERT_TRUE(level.game.RunUntil([&] { return level.GoShown(); }, 2.0));
  EXPECT_EQ(tyre->currentTyrePos.Get(), level.Slot(Tutorial::kTargetSlot));
  EXPECT_FALSE(level.Complete());
  level.HandSettles();
  EXPECT_LT((level.HandTip() - level.ScreenOfHud(drivetest::kGo)).Length(), 200.0f) << "the hand points at Go";

  // The first press writes the key, whatever the drive then does.
  level.PressGo();
  EXPECT_TRUE(level.Complete());
  EXPECT_FALSE(level.Won() || level.Failed());
  EXPECT_FALSE(level.HandShown());
  level.ReleaseGo();

  // Later presses and the steps' click hooks change nothing.
  level.tutorial().MoveToTyrePopupObj();
  level.tutorial().Swiper();
  level.tutorial().GoButtonActivator();
  level.game.Seconds(1);
  EXPECT_FALSE(level.HandShown());
  EXPECT_FALSE(level.tutorial().SwiperCanBeCalled);

  level.HoldGoUntil([&] { return level.Won() || level.Failed(); }, 60);
  EXPECT_TRUE(level.Won()) << "the tutorial's build wins the level";

  // The next attempt has no tutorial: nothing locked, no hand.
  level.Restart();
  ASSERT_NE(Tutorial::Instance(), nullptr);
  EXPECT_FALSE(level.HandShown());
  EXPECT_TRUE(level.GoShown());
  ASSERT_FALSE(level.hub().ActiveTyres.empty());
  EXPECT_TRUE(level.hub().ActiveTyres[0]->enabled());
}

// Through the map, as the game is played: the start of a new player's first level is its lesson; a player who has
// been through it meets the level with every control free.
TEST(FirstTutorialTest, TheMapsStartGivesANewPlayerTheLessonOnTheFirstLevel) {
  struct Case {
    const char* who;
    bool seen;
  };
  for (const Case& c : {Case{"a new player", false}, Case{"a player who has seen the tutorial", true}}) {
    SCOPED_TRACE(c.who);
    flowtest::FlowGame f;
    if (c.seen) engine::PlayerPrefs::SetInt(tutorial_keys::kTutorial, 1);
    f.Launch();
    ASSERT_NE(Tutorial::Instance(), nullptr) << "the first level carries the tutorial";
    ASSERT_EQ(f.hub().ActiveTyres.size(), 1u);
    const bool handShown =
        f.game.RunUntil([] { return Tutorial::Instance()->Hand->gameObject()->activeInHierarchy(); }, 2.0);
    EXPECT_EQ(handShown, !c.seen);
    EXPECT_EQ(f.hud().goButtonHolder->gameObject()->activeInHierarchy(), c.seen) << "Go waits for the lesson";
    EXPECT_EQ(f.hub().ActiveTyres[0]->enabled(), c.seen) << "the car's own tyre is locked during the lesson";
  }
}

// The far table stands a step higher: the recipe car as it stands (one tyre, at the back) runs its bare nose into
// the edge and sticks, so the lesson's front tyre is what wins the level.
TEST(FirstTutorialTest, TheStartingCarAloneSticksAtTheStep) {
  FirstTutorial level(drivetest::DriveLevel::Tutorials::Seen);
  ASSERT_FALSE(level.HandShown());
  ASSERT_TRUE(level.GoShown());
  ASSERT_EQ(level.hub().ActiveTyres.size(), 1u);
  level.HoldGoUntil([&] { return level.Won() || level.Failed(); }, 60);
  EXPECT_TRUE(level.Failed());
  EXPECT_FALSE(level.Won());
  EXPECT_TRUE(level.hub().StuckBool) << "stopped by the step, not by a fall";
}

// A drop is judged once per hand cycle: into slot 6 it is seen when the running cycle ends (up to 1.2 s); a drop
// anywhere else leaves the demonstration running.
TEST(FirstTutorialTest, TheDropIsSeenAtTheEndOfTheHandCycle) {
  FirstTutorial level;
  level.AddTheSecondTyre();
  Tyre* tyre = nullptr;
  TyrePosition* slot = level.PickUpThePointedTyre(tyre);
  ASSERT_EQ(slot, level.Slot(Tutorial::kTargetSlot));

  // Off every slot: the tyre goes back and the hand keeps swiping.
  level.DropOn(level.Slot(3));
  level.game.Seconds(3.0);
  EXPECT_NE(tyre->currentTyrePos.Get(), level.Slot(Tutorial::kTargetSlot));
  EXPECT_TRUE(level.tutorial().SwipeAreaBool);
  EXPECT_FALSE(level.GoShown());
  EXPECT_TRUE(engine::DOTween::IsTweening(level.hand()));

  slot = level.PickUpThePointedTyre(tyre);
  ASSERT_EQ(slot, level.Slot(Tutorial::kTargetSlot));
  level.DropOn(slot);
  ASSERT_EQ(tyre->currentTyrePos.Get(), slot);
  EXPECT_FALSE(level.GoShown()) << "seen only when the hand's cycle ends";
  const double dropped = engine::Time::time();
  ASSERT_TRUE(level.game.RunUntil([&] { return level.GoShown(); }, 2.0));
  EXPECT_LE(engine::Time::time() - dropped, 1.25);
  EXPECT_FALSE(level.tutorial().SwipeAreaBool);
  EXPECT_FALSE(tyre->enabled()) << "the taught tyre stays locked";
}

// The hand shows once the camera is back on the build from its opening move, never during it: a touch then only
// cuts the move short, so a hand shown earlier points at a control the player cannot use yet.
TEST(FirstTutorialTest, TheHandWaitsForTheBuildView) {
  FirstTutorial level(FirstTutorial::Tutorials::New, /*playIntro=*/false);
  ASSERT_FALSE(level.hud().ScreenTapBool) << "the level opens on the camera's move";
  ASSERT_TRUE(level.game.RunUntil([&] { return level.HandShown(); }, 6.0));
  EXPECT_TRUE(level.hud().ScreenTapBool) << "the hand showed during the camera's opening move";
  ASSERT_EQ(level.TapWhereTheHandPoints(), level.hud().TyreButton.Get());
  EXPECT_TRUE(level.At("HUD/EverythingElse/ExceptZoom/TyrePopUp/TyrePopupBG")->activeInHierarchy())
      << "the first touch the hand asks for opens the pop-up";
}

// A retry before Go reloads the level without its intro: the lesson does not wait for an intro that never plays,
// and runs again from its first step on the car the level gives.
TEST(FirstTutorialTest, ARetryBeforeGoRunsItAgainFromItsFirstStep) {
  flowtest::FlowGame f;
  f.Launch();
  auto hand = [] { return Tutorial::Instance()->Hand->transform(); };
  ASSERT_NE(Tutorial::Instance(), nullptr);
  ASSERT_TRUE(f.game.RunUntil([&] { return hand()->gameObject()->activeInHierarchy(); }, 3.0));
  f.AddTyre();
  ASSERT_EQ(f.hub().ActiveTyres.size(), 2u);

  f.Tap("RestartButton", 0);
  ASSERT_TRUE(f.UntilReloaded(0.1));
  ASSERT_NE(Tutorial::Instance(), nullptr);
  EXPECT_TRUE(f.hud().ScreenTapBool) << "no intro: the build view is up at once";
  // The level's own car is back a moment after the reload; the hand shows with it, and glides to its first stop.
  ASSERT_TRUE(f.game.RunUntil([&] { return hand()->gameObject()->activeInHierarchy(); }, 3.0));
  f.game.Seconds(1.5);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(tutorial_keys::kTutorial), 0);
  EXPECT_EQ(f.hub().ActiveTyres.size(), 1u);
  EXPECT_FALSE(f.hud().goButtonHolder->gameObject()->activeInHierarchy());
  const engine::Vec3 tip = hand()->position();
  EXPECT_LT(tutorialtest::DistanceToRect(engine::RectTransform::Of(f.hud().TyreButton->gameObject()), {tip.x, tip.y}),
            40.0f)
      << "back at the first step, the tyre button";
}

}  // namespace
