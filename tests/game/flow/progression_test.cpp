// Progression: what completing, retrying, restarting, skipping and going back do to the stored counters; which
// template a level plays (with the repeat cycle); the scenery per level; the gift step of a level.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/CarManager.h"
#include "game/flow/EnviroManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelManager2.h"
#include "game/flow/PrefsManager.h"
#include "game/ui/UIManager.h"
#include "tests/game/flow/FlowGame.h"

using engine::PlayerPrefs;

namespace flowtest {
namespace {

// ---- the counter moves

enum class Move { Complete, Retry, KeepProgress, Skip, PreLevel };

// One row of the table: the stored counters before a move and what must be stored right after it.
struct CounterCase {
  const char* what;
  Move move;
  // Chooses whether the level has further checkpoints. A skip needs them to have somewhere to go,
  // and a retry treats CameraZoom differently on such a level.
  bool multiGap;  // the checkpoint fixture (a multi-gap level) or the plain first level
  int levelID, levelNum, passed;
  int wantID, wantNum;
  // An empty optional means that the key must not exist, which is a different result from a stored
  // 0: after a retry CheckPoint is 0 and present, after a completed level it is gone.
  std::optional<int> wantPassed, wantCheckPoint, wantAngle, wantSkip;
  int wantRetries;
  // A value of 5 here means that the move leaves CameraZoom alone, since 5 is what the test stores
  // beforehand.
  int wantZoom;
};

class CounterMoves : public ::testing::TestWithParam<CounterCase> {};

TEST_P(CounterMoves, MoveTheStoredCountersAsTheirTableSays) {
  const CounterCase& c = GetParam();
  AssetFarm farm(c.multiGap ? "levels/Level_1.json" : "", "flow/levels/CheckpointLevel.json");
  FlowGame f(WithAssets(farm.dir()));
  PlayerPrefs::SetInt("LevelID", c.levelID);
  PlayerPrefs::SetInt("LevelNum", c.levelNum);
  // The launch comes before the progress keys are written, because a first start wipes them;
  // stored earlier, they would be gone before the move.
  f.LaunchPlayScene(1.0);
  // The attempt has passed `passed` checkpoints, the last by a skip.
  if (c.passed > 0) {
    PlayerPrefs::SetInt("TaskCompleteCount", c.passed);
    // CheckPoint is the index of the last checkpoint passed, the others are counts: with `passed`
    // 2 the keys hold 2, 1, 2 and 2. With 0 nothing is written, as the index would be -1.
    PlayerPrefs::SetInt("CheckPoint", c.passed - 1);
    PlayerPrefs::SetInt("StartingAngleIndex", c.passed);
    PlayerPrefs::SetInt("SkipLevel", c.passed);
  }
  PlayerPrefs::SetInt("CameraZoom", 5);  // neither 0 nor 1: shows whether the move writes it
  LevelManager& lm = f.levels();
  switch (c.move) {
    case Move::Complete: lm.LevelComplete(); break;
    case Move::Retry:
      f.hud().LevelFailPanelEnabler();
      f.game.Frames(2);
      // The marker is stored again after the fail panel has opened, so that a value other than 5
      // comes from the retry itself and not from the panel.
      PlayerPrefs::SetInt("CameraZoom", 5);
      f.Tap("Retry", 0);
      break;
    case Move::KeepProgress: lm.LevelRestartKeepProgress(); break;
    case Move::Skip: lm.AfterAd(); break;
    case Move::PreLevel: lm.PreLevel(); break;
  }
  // Keeps a missing key apart from a stored 0, which a plain GetInt would blur.
  auto stored = [](const char* key) -> std::optional<int> {
    if (!PlayerPrefs::HasKey(key)) return std::nullopt;
    return PlayerPrefs::GetInt(key);
  };
  EXPECT_EQ(f.Key("LevelID"), c.wantID);
  EXPECT_EQ(f.Key("LevelNum"), c.wantNum);
  EXPECT_EQ(stored("TaskCompleteCount"), c.wantPassed);
  EXPECT_EQ(stored("CheckPoint"), c.wantCheckPoint);
  EXPECT_EQ(stored("StartingAngleIndex"), c.wantAngle);
  EXPECT_EQ(stored("SkipLevel"), c.wantSkip);
  EXPECT_EQ(PrefsManager::RetryCounter, c.wantRetries);
  EXPECT_EQ(f.Key("CameraZoom"), c.wantZoom);
  // Waited for last, so that the counters above are read before the test runs on into the reloaded
  // scene, whose level start writes some of the same keys.
  EXPECT_TRUE(f.UntilReloaded(0.2, 1)) << "every move reloads the play scene";
}

constexpr auto none = std::nullopt;
// Each row gives the move and level kind, then LevelID, LevelNum and `passed`, then the expected
// values. A skip turns the stored 1, 0, 1, 1 into 2, 1, 2, 2; from two passed it completes the
// level instead, so both level numbers go from 0 to 1 and the four keys vanish. KeepProgress and
// PreLevel drop three of the keys and leave SkipLevel as it was. PreLevel takes LevelID from 2 to
// 1 but stops at 0, and LevelNum does not fall with it.
INSTANTIATE_TEST_SUITE_P(
    Table, CounterMoves,
    ::testing::Values(
        CounterCase{"Complete", Move::Complete, true, 0, 0, 1, 1, 1, none, none, none, none, 0, 0},
        // A replayed level leads back to the newest one; the furthest level stays.
        CounterCase{"CompleteAReplayedLevel", Move::Complete, false, 3, 7, 0, 7, 7, none, none, none, none, 0, 0},
        CounterCase{"Retry", Move::Retry, false, 0, 0, 1, 0, 0, 1, 0, 1, 1, 1, 1},
        CounterCase{"RetryOnAMultiGapLevel", Move::Retry, true, 0, 0, 1, 0, 0, 1, 0, 1, 1, 1, 5},
        CounterCase{"KeepProgressRestart", Move::KeepProgress, false, 0, 0, 1, 0, 0, none, none, none, 1, 0, 1},
        CounterCase{"SkipFromOnePassed", Move::Skip, true, 0, 0, 1, 0, 0, 2, 1, 2, 2, 0, 0},
        CounterCase{"SkipFromNonePassed", Move::Skip, true, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0},
        CounterCase{"SkipAtTheLastCheckpointCompletes", Move::Skip, true, 0, 0, 2, 1, 1, none, none, none, none, 0, 0},
        CounterCase{"PreLevelAtTheFirstLevel", Move::PreLevel, false, 0, 0, 1, 0, 0, none, none, none, 1, 1, 1},
        CounterCase{"PreLevelKeepsTheFurthestLevel", Move::PreLevel, false, 2, 3, 0, 1, 3, none, none, none, none, 1, 1}),
    [](const auto& info) { return std::string(info.param.what); });

// ---- the template choice (a tiny play scene: 40 designed levels, the cycle 21, 25, 30)

class TemplateChoice : public ::testing::Test {
 protected:
  /// Starts the play scene with the stored counters and returns the name of the placed template.
  std::string Play(int levelNum, int levelID) {
    // Both counters are stored before the load because the level start reads them. Failures come
    // back as names in angle brackets, so a test reports them as an ordinary mismatch.
    PlayerPrefs::SetInt("LevelNum", levelNum);
    PlayerPrefs::SetInt("LevelID", levelID);
    if (!game.LoadScene("Gameplay")) return "<no scene>";
    // Runs between the load and the first frame, so the change is in place when the template is
    // chosen. It is repeated on each call because a load brings a new LevelManager2.
    if (edit) edit(*engine::FindObjectOfType<LevelManager2>());
    game.Frames(1);
    const LevelManager2* lm2 = engine::FindObjectOfType<LevelManager2>();
    return lm2 && lm2->currentLevel ? lm2->currentLevel->name() : "<none>";
  }
  void SetUp() override { ResetProcessFlags(); }
  engine::testing::TestGame game{WithAssets(GAPCAR_FIXTURES_DIR "/flow/choice")};
  // Empty unless a test sets it; once set, it applies to every later Play of that test.
  std::function<void(LevelManager2&)> edit;
};

// Either condition is enough. With 40 designed levels, 10 is below the count although index 30 is
// past 20, and index 0 is below 20 although 45 is past the count. The template number is the index
// plus one, so index 30 gives Level_31.
TEST_F(TemplateChoice, BelowTheDesignedLevelsOrIndexTwentyTheLevelIndexPicksTheTemplate) {
  EXPECT_EQ(Play(10, 30), "Level_31") << "the furthest level is below the designed count";
  EXPECT_EQ(Play(45, 0), "Level_1") << "below index 20";
  EXPECT_EQ(Play(30, 25), "Level_26");
}

TEST_F(TemplateChoice, PastBothTheRepeatCycleRunsInItsOrder) {
  const char* want[] = {"Level_21", "Level_25", "Level_30", "Level_21", "Level_25"};
  // The cycle has three entries and starts at index 20, so the entry is (id - 20) % 3: 22 gives
  // the third, Level_30, and 23 is back at Level_21.
  for (int id = 20; id < 25; ++id) EXPECT_EQ(Play(45, id), want[id - 20]) << id;
}

// With one designed level the cycle begins at index 1, yet it does not begin with its first entry.
// It is aligned so that index 20 still lands on Level_21: the entry is (id + 1) % 3, so 1 gives
// Level_30, 2 gives Level_21 and 19 gives Level_30, and the order runs through 20 without a jump.
TEST_F(TemplateChoice, WithFewerDesignedLevelsThanTheThresholdTheCycleRunsOnFromTheLastDesignedLevel) {
  edit = [](LevelManager2& lm2) { lm2.LevelCount = 1; };
  engine::Log::ClearRecent();
  const struct { int id; const char* want; } cases[] = {
      {0, "Level_1"}, {1, "Level_30"}, {2, "Level_21"}, {18, "Level_25"}, {19, "Level_30"}, {20, "Level_21"}};
  for (const auto& c : cases) EXPECT_EQ(Play(c.id, c.id), c.want) << c.id;
  // Shows that the cycle was chosen directly and not as the fallback for a template that failed to
  // load.
  EXPECT_FALSE(engine::Log::RecentContains("cannot be loaded")) << "no content is missing";
}

// The rows vary one condition at a time: a stored 2 falls to 0 when there are neither retries nor
// passed checkpoints, and one of either keeps it, as does a stored 1.
TEST_F(TemplateChoice, TheRepeatCounterIsResetOnlyOnAFreshEntryAfterACycle) {
  struct Case {
    const char* what;
    int stored, retries, passed, want;
  } cases[] = {
      {"fresh entry", 2, 0, 0, 0},
      {"a retry", 2, 1, 0, 2},
      {"a checkpoint passed", 2, 0, 1, 2},
      {"the cycle not yet run", 1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerPrefs::SetInt("RepeatLevelCount", c.stored);
    PlayerPrefs::SetInt("TaskCompleteCount", c.passed);
    // The retry count is a static that outlives a scene load, so each row sets it, along with both
    // keys, rather than inherit it from the row before.
    PrefsManager::RetryCounter = c.retries;
    Play(45, 22);
    EXPECT_EQ(PlayerPrefs::GetInt("RepeatLevelCount"), c.want);
  }
}

TEST_F(TemplateChoice, AMissingTemplateOrAnEmptyCycleIsALoggedErrorAndASafeLevelIsPlayed) {
  engine::Log::ClearRecent();
  EXPECT_EQ(Play(7, 7), "Level_25") << "the cycle's entry for the level";
  EXPECT_TRUE(engine::Log::RecentContains("LevelManager: the level template \"Level_8\" (level index 7) cannot be loaded"));

  // Set after the first Play, which still needs the full cycle for its replacement level. With the
  // cycle emptied there is no entry left to fall back on, and Level_1 is played.
  edit = [](LevelManager2& lm2) { lm2.levelNumbers.clear(); };
  engine::Log::ClearRecent();
  EXPECT_EQ(Play(45, 21), "Level_1");
  EXPECT_TRUE(engine::Log::RecentContains("LevelManager: LevelManager2.levelNumbers (the repeat cycle) is empty"));
}

// ---- sceneries and gifts, on the real play scene

class PlayScene : public ::testing::Test {
 protected:
  void SetUp() override { ResetProcessFlags(); }
  // Stores the same index in both counters, so the level is played as the newest one and not as a
  // replay. The single frame runs before the map is used.
  void Start(int levelID) {
    PlayerPrefs::SetInt("LevelID", levelID);
    PlayerPrefs::SetInt("LevelNum", levelID);
    ASSERT_TRUE(game.LoadScene("Gameplay"));
    game.Frames(1);
    StartFromMap();
  }
  // Returns the index of the one active scenery, -1 when none is active and 99 when several are.
  // Both special values fail a comparison with a real index, so a scenery left switched on is
  // noticed too.
  int Shown() const {
    const EnviroManager* env = EnviroManager::Instance();
    int shown = -1;
    for (size_t i = 0; i < env->environments.size(); ++i)
      if (env->environments[i]->activeSelf()) shown = shown < 0 ? int(i) : 99;
    return shown;
  }
  engine::testing::TestGame game;
};

TEST_F(PlayScene, SceneriesAlternateInRunsOfElevenLevelsAndWrapPastTheList) {
  // The cases sit on the edges of the runs and inside the alternating stretch. The last one is
  // past the list of 44 entries: 56 wraps to entry 12, which lies in the second run.
  const struct { int level, scenery; } cases[] = {{0, 0}, {10, 0}, {11, 1}, {21, 1}, {22, 0}, {23, 1}, {24, 0},
                                                  {31, 1}, {32, 0}, {33, 1}, {34, 0}, {38, 0}, {39, 1},
                                                  {44 + 12, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    Start(c.level);
    EXPECT_EQ(Shown(), c.scenery);
  }
  EnviroManager* env = EnviroManager::Instance();
  // A copy, because the next call overwrites the scene's list in place.
  const std::vector<int32_t> designed = env->EnvironmentNumberAtLevel;
  env->FillEnvironmentNumbers(44);
  // Levels 24 to 40 take turns, every other one outdoors; elsewhere the designer fill stands.
  for (size_t i = 23; i <= 31; i += 2) env->EnvironmentNumberAtLevel[i] = 1;
  // The fill gives indices 22 to 32 scenery 0 and 33 to 43 scenery 1. The first loop therefore has
  // to change just the odd entries, and this one just the even entries, to make them alternate.
  for (size_t i = 34; i <= 38; i += 2) env->EnvironmentNumberAtLevel[i] = 0;
  EXPECT_EQ(designed, env->EnvironmentNumberAtLevel) << "the scene's list is the designer fill but for 24 to 40";
}

TEST_F(PlayScene, AnEntryNamingNoSceneryIsALoggedErrorAndTheFirstSceneryIsShown) {
  Start(0);
  EnviroManager* env = EnviroManager::Instance();
  env->EnvironmentNumberAtLevel[0] = 5;
  engine::Log::ClearRecent();
  // Called directly after the entry is changed, so the bad value is applied without a reload that
  // would bring the scene's own list back.
  env->setEnvironment();
  EXPECT_EQ(Shown(), 0);
  EXPECT_TRUE(engine::Log::RecentContains("EnviroManager: EnviroManager.EnvironmentNumberAtLevel[0] = 5 names no scenery"));
}

// In the gift rows the bar starts at 25 times the level index and ends 25 higher: index 1 runs
// from 25 to 50, index 3 from 75 to 100. Reaching 100 is what turns on the reward panel and names
// body 1.
TEST_F(PlayScene, TheGiftStepIsSetOnlyInGiftModeAndAGiftAtOneHundredOffersTheBody) {
  struct Case {
    const char* what;
    std::optional<int> iterator;
    int levelID;
    float start, end;
    bool reward;
    int body;
  } cases[] = {
      {"the shipped remote config turns gift mode on", std::nullopt, 1, 25, 50, false, 0},
      {"gift mode 1", 1, 1, 0, 0, false, 0},
      {"a step below the gift", 2, 1, 25, 50, false, 0},
      {"the gift completes", 2, 3, 75, 100, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A row without a value deletes the key, so it tests the configured default and not what
    // another row stored.
    if (c.iterator) PlayerPrefs::SetInt("LevelIterator", *c.iterator);
    else PlayerPrefs::DeleteKey("LevelIterator");
    Start(c.levelID);
    const CarManager* hub = CarManager::Instance();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->StartingGiftVal, c.start);
    EXPECT_EQ(hub->EndingGiftVal, c.end);
    EXPECT_EQ(hub->showRewardPannel, c.reward);
    EXPECT_EQ(hub->bodySpriteNumber, c.body);
  }
}

}  // namespace
}  // namespace flowtest

namespace flowtest {
namespace {

// ---- the background load and the designer's test switches

TEST(BackgroundLoad, IsHeldUntilTheReloadActivatesItSoThePlaySceneLoadsOnce) {
  FlowGame f;
  f.LaunchPlayScene();
  f.hud().AsyncTypeEnabler();
  f.hud().LevelFailPanelEnabler();
  f.game.Seconds(0.5);
  // The shared pointer keeps the operation alive after the reload has replaced its LevelManager,
  // so its end can still be checked below.
  const std::shared_ptr<engine::AsyncOperation> op = f.levels()._asyncOperation;
  ASSERT_TRUE(op);
  EXPECT_FALSE(op->allowSceneActivation);
  // A load held back from activation stops at 0.9 and is not done; the rest follows when
  // activation is allowed.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());

  f.Tap("Retry", 0);
  ASSERT_TRUE(f.UntilReloaded(0.1, 1));
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(engine::SceneManager::sceneCount(), 1);
  const uint64_t loaded = f.levels().GetInstanceID();
  // Gives a second, unwanted load time to show itself; it would replace the LevelManager and
  // change the id.
  f.game.Seconds(1.0);
  EXPECT_EQ(f.levels().GetInstanceID(), loaded) << "no second load follows";
  EXPECT_FALSE(f.levels()._asyncOperation);
}

TEST(BackgroundLoad, TheCourseTriggerStartsItForTheFirstTyreOnly) {
  FlowGame f;
  f.LaunchPlayScene();
  f.hud().AsyncTypeEnabler();
  // The trigger reaches up to y = 1.5 and the bodies are dropped from y = 4, so they enter it by
  // falling, within the 1.5 seconds each drop is given.
  f.game.InstantiateJson(R"({"name": "LoadTrigger", "position": [30, 0, 0], "components": [
      {"type": "BoxCollider", "size": [3, 3, 3], "isTrigger": true}, {"type": "SceneLoaderHelper"}]})");
  auto drop = [&](const char* tag) {
    f.game.InstantiateJson(std::string(R"({"name": "Drop", "tag": ")") + tag + R"(", "position": [30, 4, 0],
        "components": [{"type": "Rigidbody"}, {"type": "BoxCollider", "size": [0.3, 0.3, 0.3]}]})");
    f.game.Seconds(1.5);
  };
  // The untagged body goes first, while no operation exists yet, so an empty pointer proves that
  // it started nothing. The same pointer after the second tyre proves that no new load replaced
  // the first.
  drop("Untagged");
  EXPECT_FALSE(f.levels()._asyncOperation);
  drop("Tyre");
  const std::shared_ptr<engine::AsyncOperation> op = f.levels()._asyncOperation;
  ASSERT_TRUE(op);
  drop("Tyre");
  EXPECT_EQ(f.levels()._asyncOperation, op);
}

TEST(TestSwitches, TheTestLevelIsStoredOnceAndTheStartingCheckpointTestRunsOncePerProcess) {
  ResetProcessFlags();
  {
    engine::testing::TestGame game{WithAssets(GAPCAR_FIXTURES_DIR "/flow/choice")};
    for (int launch = 0; launch < 2; ++launch) {
      ASSERT_TRUE(game.LoadScene("Gameplay"));
      LevelManager2* lm2 = engine::FindObjectOfType<LevelManager2>();
      lm2->testLevelBool = true;
      // The second launch asks for level 8, but 7 must stay stored: the switch does not overwrite
      // the level it has already set.
      lm2->testLevel = 7 + launch;
      game.Frames(1);
      EXPECT_EQ(PlayerPrefs::GetInt("LevelID"), 7) << "launch " << launch;
      EXPECT_EQ(PlayerPrefs::GetInt("LevelNum"), 7);
    }
  }

  AssetFarm farm("levels/Level_1.json", "flow/levels/CheckpointLevel.json");
  FlowGame f(WithAssets(farm.dir()));
  for (int load = 0; load < 2; ++load) {
    ASSERT_TRUE(f.game.LoadScene("Gameplay"));
    LevelManager* lm = LevelManager::Instance();
    lm->TestStartingAngleBool = true;
    lm->TestStartingAngle = 2;
    // The id is taken before the first frame, and the LevelManager is looked up again afterwards,
    // because the switch may reload the scene in between. A changed id on load 0 and the same id
    // on load 1 show that the skip ran once.
    const uint64_t id = lm->GetInstanceID();
    f.game.Frames(1);
    StartFromMap();
    f.game.Seconds(0.5);
    const LevelManager* now = LevelManager::Instance();
    EXPECT_EQ(now->GetInstanceID() != id, load == 0) << "load " << load << ": only the first load skips";
  }
  EXPECT_EQ(f.Key("TestStartingAnglePref"), 1);
  // A test value of 2 is stored like two passed checkpoints: a count of 2 and a checkpoint index
  // of 1.
  EXPECT_EQ(f.Key("TaskCompleteCount"), 2);
  EXPECT_EQ(f.Key("CheckPoint"), 1);
}

}  // namespace
}  // namespace flowtest
