// The player's progress across levels, played through the map and the panels: replays, retries and skips,
// leaving a level by the map button, the ready-made car, the cover between levels.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/GameStart.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/core/CarBuilt.h"
#include "game/core/CarManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelManager2.h"
#include "game/flow/LogoCanvas.h"
#include "game/flow/PrefsManager.h"
#include "game/parts/Tyre.h"
#include "game/parts/TyrePosition.h"
#include "game/ui/LevelButtonsInfo.h"
#include "game/ui/LevelSelection.h"
#include "game/ui/UIManager.h"
#include "tests/game/flow/FlowGame.h"

using engine::PlayerPrefs;

namespace flowtest {
namespace {

/// A player on the real game: starts from the splash, uses the map's buttons, wins and fails levels.
class Player {
 public:
  explicit Player(engine::testing::TestGameOptions options = {}) : f(options) {}

  /// Starts the app with the furthest level `furthest` and the map's choice `chosen`, and waits for the map.
  void Open(int furthest, int chosen) {
    PlayerPrefs::SetInt("LevelNum", furthest);
    PlayerPrefs::SetInt("LevelID", chosen);
    ASSERT_TRUE(StartGame(f.game.engine()));
    ASSERT_TRUE(WaitForStart());
  }
  LevelSelection* Map() const { return engine::FindObjectOfType<LevelSelection>(true); }
  bool MapShown() const { return Map() && Map()->gameObject()->activeInHierarchy(); }
  /// Waits until the map's start button can be pressed; false when it never can within `maxSeconds`.
  bool WaitForStart(double maxSeconds = 6) {
    f.game.Seconds(0.3);  // the map sets itself up
    return f.game.RunUntil([this] {
      LevelSelection* m = Map();
      return m && m->gameObject()->activeInHierarchy() && m->StartButton && m->StartButton->interactable();
    }, maxSeconds);
  }
  void TapStart(double intro = 4.5) {
    ASSERT_TRUE(MapShown());
    Tap(Map()->StartButton->gameObject(), intro);
  }
  /// Taps the map's button of level index `level` (completed or current).
  void TapLevel(int level, double intro = 4.5) {
    LevelButtonsInfo* b = Map()->cointainersButtons.at(size_t(level))->GetComponent<LevelButtonsInfo>();
    engine::Button* button = b->completedLevelButton && b->completedLevelButton->gameObject()->activeInHierarchy()
                                 ? b->completedLevelButton.Get()
                                 : b->currentLevelButton.Get();
    ASSERT_NE(button, nullptr);
    Tap(button->gameObject(), intro);
  }
  void Tap(engine::GameObject* go, double settle) {
    std::string why;
    ASSERT_TRUE(f.finger.Tap(go, &why)) << why;
    f.game.Seconds(settle);
  }
  std::string Placed() const {
    const LevelManager2* lm2 = engine::FindObjectOfType<LevelManager2>(true);
    return lm2 && lm2->currentLevel ? lm2->currentLevel->name() : "<none>";
  }
  /// The car crosses the finish line and reaches the finish target; the complete panel opens.
  void Win() {
    f.hub().FinishCaller();
    f.hud().FinishCaller();
    f.game.Seconds(1.0);
  }
  /// Next on the complete panel, then waits for the reload; false when the scene did not reload.
  bool Next() {
    const uint64_t before = LoadedId();
    f.Tap("NextButton", 0);
    return Reloaded(before);
  }
  void Fail() {
    f.hud().LevelFailPanelEnabler();
    f.game.Seconds(0.6);
  }
  bool Retry() {
    const uint64_t before = LoadedId();
    f.Tap("Retry", 0);
    return Reloaded(before);
  }
  static uint64_t LoadedId() { return LevelManager::Instance() ? LevelManager::Instance()->GetInstanceID() : 0; }
  /// Waits until the play scene loaded after the one whose LevelManager was `before`.
  bool Reloaded(uint64_t before) {
    const bool ok = f.game.RunUntil([before] {
      const LevelManager* lm = LevelManager::Instance();
      return lm && lm->GetInstanceID() != before;
    }, 4);
    f.game.Seconds(0.5);
    return ok;
  }

  FlowGame f;
};

TEST(Progress, AReplayedLevelKeepsTheFurthestLevelPaysNothingAndNextLeadsBackToTheNewestLevel) {
  Player p;
  PlayerPrefs::SetInt("PlayerCash", 1000);
  p.Open(4, 4);
  p.TapLevel(2);
  ASSERT_EQ(p.Placed(), "Level_3");
  p.Win();
  EXPECT_EQ(p.f.Key("LevelNum"), 4);
  ASSERT_TRUE(p.Next());
  EXPECT_EQ(p.f.Key("LevelNum"), 4) << "the furthest level never goes back";
  EXPECT_EQ(p.f.Key("PlayerCash"), 1000) << "a level's coins are paid once, when it is first completed";
  ASSERT_TRUE(p.MapShown());
  ASSERT_TRUE(p.WaitForStart());
  p.TapStart();
  EXPECT_EQ(p.Placed(), "Level_5") << "Start plays the map's newest level";

  p.Win();
  ASSERT_TRUE(p.Next());
  EXPECT_EQ(p.f.Key("LevelNum"), 5);
  EXPECT_EQ(p.f.Key("LevelID"), 5);
  EXPECT_EQ(p.f.Key("PlayerCash"), 1200) << "the newest level pays";
}

TEST(Progress, ALevelWonAfterRetriesIsFollowedByTheMapAndAFreshAttempt) {
  Player p;
  p.Open(0, 0);
  p.TapStart();
  for (int i = 0; i < 2; ++i) {
    p.Fail();
    ASSERT_TRUE(p.Retry());
    ASSERT_FALSE(p.MapShown()) << "a retry passes the map over";
  }
  p.Win();
  ASSERT_TRUE(p.Next());
  EXPECT_TRUE(p.MapShown()) << "the next level is chosen on the map";
  EXPECT_EQ(p.Placed(), "<none>");
  ASSERT_TRUE(p.WaitForStart());
  p.TapStart();
  EXPECT_EQ(PrefsManager::RetryCounter, 0);
}

TEST(Progress, ASkipThatCompletesTheLevelLeavesNoRetryForTheNextLevelWhoseReadyMadeCarIsWhole) {
  // Level 5 made a level without checkpoints: a skip there completes it. Level 6 brings a ready-made car.
  AssetFarm farm("levels/Level_5.json", "flow/levels/PlainLevel.json");
  Player p(WithAssets(farm.dir()));
  p.Open(4, 4);
  p.TapStart();
  ASSERT_EQ(p.Placed(), "Level_5");
  for (int i = 0; i < 2; ++i) {
    p.Fail();
    ASSERT_TRUE(p.Retry());
  }
  p.Fail();
  const uint64_t before = Player::LoadedId();
  p.f.Tap("Skip", 0);
  ASSERT_TRUE(p.Reloaded(before));
  EXPECT_EQ(p.f.Key("LevelNum"), 5);
  EXPECT_TRUE(p.MapShown()) << "the level after a completed one is chosen on the map";
  ASSERT_TRUE(p.WaitForStart());
  p.TapStart(5.0);
  ASSERT_EQ(p.Placed(), "Level_6");
  EXPECT_EQ(PrefsManager::RetryCounter, 0) << "a fresh attempt";
  const CarBuilt* recipe = p.f.hub()._CarBuilt.Get();
  ASSERT_NE(recipe, nullptr);
  EXPECT_EQ(p.f.hub().ActivePlatforms.size(), size_t(recipe->_BuiltPlatforms));
  EXPECT_EQ(p.f.hub().ActiveTyres.size(), recipe->_BuiltTyres.size());
}

TEST(Progress, ARetryRebuildsTheReadyMadeCarOnceNotTwice) {
  Player p;
  p.Open(5, 5);
  p.TapStart(5.0);
  ASSERT_EQ(p.Placed(), "Level_6");
  const size_t platforms = size_t(p.f.hub()._CarBuilt->_BuiltPlatforms);
  const size_t tyres = p.f.hub()._CarBuilt->_BuiltTyres.size();
  ASSERT_EQ(p.f.hub().ActiveTyres.size(), tyres) << "the recipe is assembled on a fresh attempt";
  for (int retry = 1; retry <= 2; ++retry) {
    SCOPED_TRACE(retry);
    p.Fail();
    ASSERT_TRUE(p.Retry());
    p.f.game.Seconds(4.5);
    EXPECT_EQ(p.f.hub().ActivePlatforms.size(), platforms);
    EXPECT_EQ(p.f.hub().ActiveTyres.size(), tyres);
  }
}

TEST(Progress, TheMapButtonAbandonsTheAttemptSoAnotherLevelStartsClean) {
  // Level 4 passed its checkpoint (limits raised and stored, the build saved at Go), then the map, then level 3.
  Player p;
  p.Open(3, 3);
  p.TapStart();
  ASSERT_EQ(p.Placed(), "Level_4");
  p.f.AddPlatform();
  for (int i = 0; i < 3; ++i) p.f.AddTyre();
  // The gap needs tyres on the platform: two are dragged to its rear and front slots.
  for (auto [tyre, slot] : {std::pair{1, 4}, std::pair{2, 7}}) {
    const engine::Camera* cam = engine::Camera::main();
    const engine::Vec3 a = cam->WorldToScreenPoint(p.f.hub().ActiveTyres[size_t(tyre)]->transform()->position());
    const engine::Vec3 b = cam->WorldToScreenPoint(p.f.hub().TyrePositions[size_t(slot)]->transform()->position());
    p.f.finger.Down({a.x, a.y});
    for (int k = 1; k <= 20; ++k) p.f.finger.Move(engine::Vec2{a.x, a.y} + (engine::Vec2{b.x, b.y} - engine::Vec2{a.x, a.y}) * (float(k) / 20));
    for (int k = 0; k < 6; ++k) p.f.finger.Move({b.x, b.y});
    p.f.finger.Up();
    p.f.game.Seconds(0.3);
  }
  std::string why;
  ASSERT_TRUE(p.f.finger.Hold(p.f.game.Find("GoButton"), 7.0, &why)) << why;
  ASSERT_EQ(p.f.Key("TaskCompleteCount"), 1);
  ASSERT_TRUE(p.f.Has("TyreLimit"));
  p.f.game.Seconds(4.5);  // back in the build view at the rearrangement area
  p.Tap(p.f.game.Find("MapButton"), 1.5);
  ASSERT_TRUE(p.MapShown());
  p.TapLevel(2);
  ASSERT_EQ(p.Placed(), "Level_3");
  const CarManager& hub = p.f.hub();
  EXPECT_EQ(hub.TyreLimit, hub.fixedStartTyreLimit);
  EXPECT_EQ(hub.PlatformLimit, hub.fixedStartPlatformLimit);
  EXPECT_TRUE(hub.ActiveTyres.empty()) << "no saved build is carried over";
  EXPECT_TRUE(hub.ActivePlatforms.empty());
  EXPECT_FALSE(p.f.Has("TaskCompleteCount"));
  EXPECT_FALSE(p.f.Has("CheckPoint"));
  EXPECT_EQ(p.f.Key("LevelNum"), 3);
}

TEST(Progress, NextCoversTheLoadWithTheLogoAndTheNextMapOpensQuickly) {
  Player p;
  p.Open(0, 0);
  p.TapStart();
  p.Win();
  const uint64_t before = Player::LoadedId();
  p.f.Tap("NextButton", 0);
  const LogoCanvas* logo = LogoCanvas::Instance();
  ASSERT_NE(logo, nullptr);
  // The coins count up on the panel, then the overlay grows in over it.
  ASSERT_TRUE(p.f.game.RunUntil([logo] { return logo->MainMenuBG_New->gameObject()->activeInHierarchy(); }, 2.5));
  p.f.game.Seconds(0.5);
  EXPECT_EQ(Player::LoadedId(), before) << "the level is still there under the overlay";
  EXPECT_TRUE(logo->MainMenuBG_New->gameObject()->activeInHierarchy()) << "the logo overlay covers the load";
  EXPECT_FALSE(p.f.hud().GetComponent<engine::Canvas>()->enabled()) << "the level's screen is gone";
  ASSERT_TRUE(p.Reloaded(before));
  ASSERT_TRUE(p.MapShown());
  const double shown = engine::Time::unscaledTime();
  ASSERT_TRUE(p.WaitForStart(4));
  EXPECT_LT(engine::Time::unscaledTime() - shown, 1.5) << "only the first map of a process holds its cover long";
}

TEST(Progress, ABodySwitchAfterARetryKeepsTheRebuiltTyres) {
  PlainFirstLevel farm;
  Player p(WithAssets(farm.dir()));
  p.Open(0, 0);
  p.TapStart();
  p.f.AddTyre(1);
  p.f.AddTyre(2);
  ASSERT_EQ(p.f.hub().ActiveTyres.size(), 2u);
  p.Fail();
  ASSERT_TRUE(p.Retry());
  p.f.game.Seconds(4.0);
  ASSERT_EQ(p.f.hub().ActiveTyres.size(), 2u) << "the retry rebuilds the car";
  engine::GameObject* swap = p.f.game.Find("SwapButton");
  engine::GameObject* top = engine::testing::TopmostUIAt(engine::testing::ScreenPointOf(swap).value_or(engine::Vec2{}));
  if (!top || !top->transform()->IsChildOf(swap->transform())) p.f.Tap("ButtonsBGArrowRight", 0.4);
  p.f.Tap("SwapButton", 0.6);
  std::vector<tyreEnumSize> sizes;
  for (const auto& t : p.f.hub().ActiveTyres) sizes.push_back(t->TyreEnumSize);
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<tyreEnumSize>{tyreEnumSize::small, tyreEnumSize::medium}));
}

TEST(Progress, ARestartWhileBuildingStartsWithAnEmptyCar) {
  PlainFirstLevel farm;
  Player p(WithAssets(farm.dir()));
  p.Open(0, 0);
  p.TapStart();
  p.f.AddTyre(1);
  ASSERT_EQ(p.f.hub().ActiveTyres.size(), 1u);
  const uint64_t before = Player::LoadedId();
  p.f.Tap("RestartButton", 0);
  ASSERT_TRUE(p.Reloaded(before));
  ASSERT_TRUE(p.WaitForStart()) << "a restart is no retry: the map opens";
  p.TapStart();
  EXPECT_TRUE(p.f.hub().ActiveTyres.empty()) << "a car not yet driven is not saved";

}

}  // namespace
}  // namespace flowtest
