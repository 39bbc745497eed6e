// The guided level 2 played by a new player: every tap and drag goes where the tutorial's hand points, found
// from the hand's position and what lies under it, never from a control's name.
#include <gtest/gtest.h>

#include <optional>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CarManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelManager2.h"
#include "game/parts/Tyre.h"
#include "game/parts/TyrePosition.h"
#include "game/tutorial/Tutorial2.h"
#include "game/tutorial/TutorialKeys.h"
#include "game/tutorial/TutorialKit.h"
#include "game/ui/GoButtonHolder.h"
#include "game/ui/LevelSelection.h"
#include "game/ui/UIManager.h"
#include "tests/game/flow/FlowGame.h"
#include "tests/game/tutorial/HandFollower.h"

namespace {

using engine::PlayerPrefs;

constexpr float kLowered = 0.9f;  // the hand points this far below tyres and slots
constexpr int kGuidedLevel = 2;

class GuidedLevel : public tutorialtest::HandFollower {
 public:
  /// A new player; `stored` is what the store holds under the tutorial's key when the level starts.
  explicit GuidedLevel(std::optional<int> stored = std::nullopt)
      : HandFollower(kGuidedLevel, false, Tutorials::New, kLowered) {
    if (stored) PlayerPrefs::SetInt(tutorial_keys::kTutorial2, *stored);
    game.Seconds(4.0);
  }

  Tutorial2& tutorial() const { return *root->transform()->Find("HUD")->gameObject()->GetComponent<Tutorial2>(); }
  engine::Transform* hand() const override { return tutorial().Hand->transform(); }
  bool Complete() const { return PlayerPrefs::GetInt(tutorial_keys::kTutorial2) == 1; }

  /// Every step up to Go, checking each is the one the lesson teaches.
  void FollowTheHandToGo() {
    ASSERT_TRUE(game.RunUntil([&] { return HandShown(); }, 3.0));
    EXPECT_FALSE(GoShown());
    EXPECT_FALSE(hud().PlatformButton->interactable()) << "only the taught control is free";
    EXPECT_EQ(TapWhereTheHandPoints(), hud().TyreButton.Get());
    ASSERT_EQ(hub().ActiveTyres.size(), 2u) << "the tyre button adds tyre 1 itself";
    EXPECT_EQ(TapWhereTheHandPoints(), hud().PlatformButton.Get());
    ASSERT_EQ(hub().ActivePlatforms.size(), 1u);
    auto [first, into] = FollowTheDrag();
    ASSERT_EQ(first, TyreN(1));
    ASSERT_EQ(into, Slot(11));
    auto [second, into2] = FollowTheDrag();
    ASSERT_EQ(second, TyreN(0));
    ASSERT_EQ(into2, Slot(9));
    EXPECT_EQ(TapWhereTheHandPoints(), hud().WeightButton.Get());
    ASSERT_EQ(hub().ActiveWeights.size(), 1u);
    ASSERT_TRUE(GoShown());
    HandSettles();
    const auto* go = engine::RectTransform::Of(hud().goButtonHolder->gameObject());
    EXPECT_LT(tutorialtest::DistanceToRect(go, HandTip()), 40.0f) << "the hand points at Go";
    EXPECT_LT(HandTip().y, ScreenOfHud(drivetest::kGo).y) << "from below, not over it";
    EXPECT_FALSE(Complete());
  }
};

TEST(GuidedLevel2, ANewPlayerFollowsTheHandAndTheLessonsCarWins) {
  GuidedLevel level;
  level.FollowTheHandToGo();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  EXPECT_EQ(level.TyreN(1)->currentTyrePos.Get(), level.Slot(11));
  EXPECT_EQ(level.TyreN(0)->currentTyrePos.Get(), level.Slot(9));
  // Two axles: one tyre under the tail of the body, one under the nose of the platform.
  const float car = level.hub().transform()->position().x;
  EXPECT_LT(level.TyreN(0)->transform()->position().x - car, -0.5f);
  EXPECT_GT(level.TyreN(1)->transform()->position().x - car, 0.85f);

  level.PressGo();
  level.game.Frames(1);
  EXPECT_TRUE(level.Complete()) << "the first press on Go completes the tutorial, whatever the drive brings";
  EXPECT_FALSE(level.HandShown());
  level.ReleaseGo();

  // The tyre button keeps the tutorial's listener for the rest of the level: a click now changes nothing.
  const int stop = level.tutorial().TargetIndex;
  std::string why;
  EXPECT_TRUE(level.finger.Tap(level.hud().TyreButton->gameObject(), &why)) << why;
  level.game.Seconds(1.0);
  EXPECT_FALSE(level.HandShown());
  EXPECT_EQ(level.tutorial().TargetIndex, stop);
  EXPECT_FALSE(engine::DOTween::IsTweening(level.hud().PlatformButton->transform())) << "no glow moves on";

  EXPECT_TRUE(level.HoldGoUntil([&] { return level.Won() || level.Failed(); }, 20));
  EXPECT_TRUE(level.Won()) << "the lesson's car wins the level";
}

// The HUD enables the tutorial only while its key is missing or 0; complete means exactly 1.
struct StoredKey {
  std::optional<int> stored;
  bool runs;
};

class GuidedLevel2Keys : public ::testing::TestWithParam<StoredKey> {};

TEST_P(GuidedLevel2Keys, TheTutorialRunsOnlyWhileItsKeyIsMissingOr0) {
  GuidedLevel level(GetParam().stored);
  level.game.Seconds(1.0);
  EXPECT_EQ(level.tutorial().enabled(), GetParam().runs);
  EXPECT_EQ(level.HandShown(), GetParam().runs);
  EXPECT_EQ(level.GoShown(), !GetParam().runs);
  EXPECT_EQ(level.hud().PlatformButton->interactable(), !GetParam().runs) << "the build is locked only by a running tutorial";
  if (GetParam().stored == 2) {
    EXPECT_FALSE(level.tutorial().isTutorialComplete()) << "2 is not complete, yet no run";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, GuidedLevel2Keys,
                         ::testing::Values(StoredKey{std::nullopt, true}, StoredKey{0, true}, StoredKey{1, false},
                                           StoredKey{2, false}));

// A restart before Go reloads the level without its intro: the tutorial must not wait for an intro that never
// plays, and starts again from its first step.
TEST(GuidedLevel2, ARestartBeforeGoRunsTheTutorialAgainFromItsFirstStep) {
  flowtest::FlowGame f;
  PlayerPrefs::SetInt("LevelNum", kGuidedLevel - 1);
  PlayerPrefs::SetInt("LevelID", kGuidedLevel - 1);
  f.Launch(6.0);
  ASSERT_NE(Tutorial2::Instance(), nullptr);
  ASSERT_TRUE(Tutorial2::Instance()->Hand->gameObject()->activeInHierarchy());
  f.Tap("TyreButton", 1.0);
  ASSERT_EQ(f.hub().ActiveTyres.size(), 2u);
  ASSERT_EQ(Tutorial2::Instance()->TargetIndex, 2) << "the hand moved on to the platform button";

  const uint64_t before = LevelManager::Instance()->GetInstanceID();
  f.Tap("RestartButton", 0);
  ASSERT_TRUE(f.game.RunUntil([&] {
    const LevelManager* lm = LevelManager::Instance();
    return lm && lm->GetInstanceID() != before;
  }, 4));
  f.game.Seconds(0.3);  // the map sets itself up: a restart is no retry, the map opens
  ASSERT_TRUE(f.game.RunUntil([] {
    LevelSelection* map = engine::FindObjectOfType<LevelSelection>(true);
    return map && map->gameObject()->activeInHierarchy() && map->StartButton && map->StartButton->interactable();
  }, 6));
  std::string why;
  ASSERT_TRUE(f.finger.Tap(engine::FindObjectOfType<LevelSelection>(true)->StartButton->gameObject(), &why)) << why;
  f.game.Seconds(2.0);

  Tutorial2* again = Tutorial2::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(PlayerPrefs::GetInt(tutorial_keys::kTutorial2), 0);
  EXPECT_TRUE(again->Hand->gameObject()->activeInHierarchy()) << "the tutorial runs again";
  EXPECT_EQ(again->TargetIndex, 1) << "from its first stop, the tyre button";
  EXPECT_EQ(f.hub().ActiveTyres.size(), 1u) << "on the car as the level gives it";
  EXPECT_FALSE(f.hud().PlatformButton->interactable());
  EXPECT_FALSE(f.hud().goButtonHolder->gameObject()->activeInHierarchy());
}

}  // namespace
