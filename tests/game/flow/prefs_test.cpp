// The saved build and the stored keys: what a first start wipes, what a failure saves and a retry rebuilds, what
// the removals take and leave.
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/CarManager.h"
#include "game/flow/PrefsManager.h"
#include "game/parts/Platform.h"
#include "game/parts/Tyre.h"
#include "game/parts/TyrePosition.h"
#include "game/parts/Weight.h"
#include "game/parts/WeightPosition.h"
#include "game/ui/Taskbar.h"
#include "game/ui/UIManager.h"
#include "tests/game/flow/FlowGame.h"

using engine::PlayerPrefs;

namespace flowtest {
namespace {

// A null weight and a weight without a slot both give "", so a failed comparison prints a value
// instead of crashing.
std::string SlotOf(const Weight* w) {
  const WeightPosition* s = w ? w->currentWeightPos.Get() : nullptr;
  return s ? s->gameObject()->name() : "";
}

// Keeps one entry per active tyre, in list order, with "" for a tyre without a slot. Equal results
// therefore mean the same number of tyres in the same order and in equally named slots.
std::vector<std::string> TyreSlots(const CarManager& hub) {
  std::vector<std::string> out;
  for (const auto& t : hub.ActiveTyres) out.push_back(t && t->currentTyrePos ? t->currentTyrePos->gameObject()->name() : "");
  return out;
}

TEST(SavedState, AFirstStartWipesWhatAnEarlierProcessLeftInTheLevel) {
  FlowGame f;
  const struct { const char* key; int value; } left[] = {
      {"TaskCompleteCount", 1}, {"CheckPoint", 0}, {"StartingAngleIndex", 1}, {"ActivePlatformsCount", 1},
      {"ActiveTyresCount", 2}, {"ActiveWeightsCount", 1}, {"StackCounter", 3}, {"carbuilt", 1},
      {"TyreLimit", 7}, {"PlatformLimit", 7}, {"WeightLimit", 7}, {"TestStartingAnglePref", 1}, {"StarterPref", 1},
      {"TyreBtn1count", 2}};
  for (const auto& k : left) PlayerPrefs::SetInt(k.key, k.value);
  // These keys are checked by value, not for absence. CameraZoom goes from 1 to 0, levelFailCount
  // from 3 to 1 and GameStartedFirstTime from 1 to 0, while the level numbers and the cash must
  // come through unchanged.
  PlayerPrefs::SetInt("CameraZoom", 1);
  PlayerPrefs::SetInt("levelFailCount", 3);
  PlayerPrefs::SetInt("GameStartedFirstTime", 1);
  PlayerPrefs::SetInt("LevelID", 2);
  PlayerPrefs::SetInt("LevelNum", 2);
  PlayerPrefs::SetInt("PlayerCash", 400);
  f.LaunchPlayScene(1.0);

  // Asks whether the key exists, not what it holds: CheckPoint was stored as 0, so reading 0 back
  // would not show that it was wiped.
  for (const auto& k : left) EXPECT_FALSE(f.Has(k.key)) << k.key;
  EXPECT_EQ(f.Key("CameraZoom"), 0);
  EXPECT_EQ(f.Key("levelFailCount"), 1);
  EXPECT_EQ(f.Key("GameStartedFirstTime"), 0);
  EXPECT_EQ(f.Key("LevelID"), 2);
  EXPECT_EQ(f.Key("LevelNum"), 2);
  EXPECT_EQ(f.Key("PlayerCash"), 400);
  EXPECT_EQ(f.Key("EnviroNum"), 1);
  EXPECT_EQ(f.Key("EnviroSelection"), 1);
  EXPECT_TRUE(f.hub().ActiveTyres.empty());
  EXPECT_TRUE(PrefsManager::GameStarted);
}

TEST(SavedState, SkinLockKeysStartLockedExceptTheFirstAndStayUnlocked) {
  FlowGame f;
  // tyre3 is unlocked (2) before the level start, so both runs of the initialiser have to respect
  // a value that is already there. A run that wrote its defaults blindly would lock it again with
  // 1.
  PlayerPrefs::SetInt("tyre3", 2);
  const struct { const char* key; int value; } want[] = {{"tyre1", 2}, {"tyre2", 1}, {"tyre3", 2}, {"tyre6", 1},
                                                         {"weight1", 2}, {"weight6", 1}, {"body1", 2}, {"body5", 1}};
  f.LaunchPlayScene(1.0);  // the level start runs it once
  for (const auto& w : want) EXPECT_EQ(f.Key(w.key), w.value) << "first run: " << w.key;
  PrefsManager::Instance()->SetTyresPrefInit();
  for (const auto& w : want) EXPECT_EQ(f.Key(w.key), w.value) << "second run: " << w.key;
}

TEST(SavedState, AFreshAttemptArmsTheTyrePopUpQuietlySoThePlayersFirstPressAddsATyre) {
  FlowGame f;
  PlayerPrefs::SetInt("LevelID", 2);  // no tutorial: the level start selects the first tyre design
  PlayerPrefs::SetInt("LevelNum", 2);
  // Both logs are cleared before the launch, so that nothing recorded earlier in the process can
  // decide the checks below.
  engine::Log::ClearRecent();
  engine::AudioSystem::ClearPlayedLog();
  f.LaunchPlayScene();
  EXPECT_FALSE(engine::Log::RecentContains("a routine cannot start")) << "nothing runs on the hidden pop-up";
  for (const auto& p : engine::AudioSystem::PlayedLog()) EXPECT_NE(p.clip, "ButtonClick") << "no click without a tap";
  EXPECT_TRUE(f.hub().ActiveTyres.empty());
  f.AddTyre(1);
  EXPECT_EQ(f.hub().ActiveTyres.size(), 1u);
}

TEST(SavedState, ARetryRebuildsTheSavedBuildInTheSameSlots) {
  // `farm` is declared before the game that is given its directory, so it is also destroyed after
  // it.
  AssetFarm farm("levels/Level_1.json", "flow/levels/CheckpointLevel.json");
  FlowGame f(WithAssets(farm.dir()));
  f.LaunchPlayScene();
  f.AddPlatform();
  for (int i = 0; i < 3; ++i) f.AddWeight();
  f.AddTyre();
  f.AddTyre();
  CarManager& hub = f.hub();
  ASSERT_EQ(hub.ActiveWeights.size(), 3u);
  // The middle weight of the pool goes: weights 0 and 2 stay, in the first and third slots.
  Weight* middle = hub.Weights[1].Get();
  ASSERT_EQ(SlotOf(middle), "WeightSlot2");
  std::string why;
  ASSERT_TRUE(f.finger.Tap(middle->gameObject(), &why)) << why;
  f.game.Seconds(0.2);
  f.Tap("DeleteButton", 0.4);
  ASSERT_FALSE(middle->gameObject()->activeSelf());
  // Taken as plain names before the failure, because the reload replaces the car and its slots;
  // names can still be compared between the two scenes.
  const std::vector<std::string> tyres = TyreSlots(hub);
  ASSERT_EQ(tyres.size(), 2u);

  f.hud().LevelFailPanelEnabler();
  f.game.Seconds(0.5);
  // The saved entries are numbered without a gap although the slots have one: the weights in slots
  // 1 and 3 become entries 0 and 1. The slot name stored with each entry is what brings the second
  // one back to the third slot.
  EXPECT_EQ(f.Key("ActiveWeightsCount"), 2);
  EXPECT_EQ(f.Text("ActiveWeightPositions0"), "WeightSlot1");
  EXPECT_EQ(f.Text("ActiveWeightPositions1"), "WeightSlot3");
  EXPECT_EQ(f.Key("ActivePlatformsCount"), 1);
  EXPECT_EQ(f.Key("ActiveTyresCount"), 2);

  f.Tap("Retry", 0);
  ASSERT_TRUE(f.UntilReloaded(1.0));
  EXPECT_EQ(PrefsManager::RetryCounter, 1);
  // The reload creates a new CarManager, so the rebuilt car is read through `again`; `hub` serves
  // just for the address comparison below.
  CarManager& again = f.hub();
  ASSERT_NE(&again, &hub);
  EXPECT_EQ(again.ActivePlatforms.size(), 1u);
  ASSERT_EQ(again.ActiveWeights.size(), 2u);
  EXPECT_EQ(SlotOf(again.ActiveWeights[0].Get()), "WeightSlot1");
  EXPECT_EQ(SlotOf(again.ActiveWeights[1].Get()), "WeightSlot3");
  EXPECT_EQ(TyreSlots(again), tyres);
}

TEST(SavedState, ARemovalTakesTheCountsAndTheSlotNamesButLeavesTheIndexKeys) {
  FlowGame f;
  PlayerPrefs::SetInt("LevelID", 2);  // a level whose successor adds no tyre by itself (no tutorial)
  PlayerPrefs::SetInt("LevelNum", 2);
  f.LaunchPlayScene();
  f.AddPlatform();
  f.AddTyre(1);
  f.AddTyre(1);
  f.AddTyre(2);
  ASSERT_EQ(f.hub().ActiveTyres.size(), 3u);
  // The completed level saves the build, then removes it with the checkpoint progress.
  f.hud().LevelCompletePanelEnabler();
  f.game.Frames(2);
  f.Tap("NextButton", 0);
  ASSERT_TRUE(f.UntilReloaded(1.0, 4));
  for (int n = 0; n < 3; ++n) {
    // The index keys stay behind while the name keys of the same tyres go. Without
    // ActiveTyresCount the leftovers rebuild nothing, as the empty lists below show, so code
    // reading these keys has to go by the count.
    EXPECT_TRUE(f.Has("ActiveTyrePositionsIndex" + std::to_string(n))) << n;
    EXPECT_FALSE(f.Has("ActiveTyrePositions" + std::to_string(n))) << n;
  }
  for (const char* k : {"ActiveTyresCount", "ActivePlatformsCount", "ActiveWeightsCount"}) EXPECT_FALSE(f.Has(k)) << k;
  EXPECT_TRUE(f.hub().ActiveTyres.empty()) << "nothing is rebuilt";
  EXPECT_TRUE(f.hub().ActivePlatforms.empty());
}

TEST(SavedState, ACheckpointSkipKeepsTheProgressKeysAndStartsThereWithAnEmptyCar) {
  AssetFarm farm("levels/Level_1.json", "flow/levels/CheckpointLevel.json");
  FlowGame f(WithAssets(farm.dir()));
  f.LaunchPlayScene();
  f.AddPlatform();
  f.AddTyre();
  // A first start leaves the count at 1, so two failures make 3. Setting it by hand saves playing
  // them, and the panel then offers Skip.
  PlayerPrefs::SetInt("levelFailCount", 3);  // two failures before this one
  f.hud().LevelFailPanelEnabler();
  f.game.Frames(2);
  ASSERT_TRUE(f.game.Find("Skip")->activeInHierarchy());
  f.Tap("Skip", 0);
  ASSERT_TRUE(f.UntilReloaded(1.0));
  // No checkpoint was passed before, so the skip counts the first one as passed: one completed
  // task, checkpoint index 0, starting angle 1. CheckPoint is an index and runs one behind the
  // other counters.
  EXPECT_EQ(f.Key("TaskCompleteCount"), 1);
  EXPECT_EQ(f.Key("CheckPoint"), 0);
  EXPECT_EQ(f.Key("StartingAngleIndex"), 1);
  EXPECT_EQ(f.Key("SkipLevel"), 1);
  EXPECT_EQ(f.Key("levelFailCount"), 1);
  // Progress and build are separate groups of keys: the skip advances the first and drops the
  // second, hence the empty car at the new start.
  for (const char* k : {"ActiveTyresCount", "ActivePlatformsCount", "ActiveWeightsCount"}) EXPECT_FALSE(f.Has(k)) << k;
  CarManager& hub = f.hub();
  EXPECT_TRUE(hub.ActiveTyres.empty());
  EXPECT_TRUE(hub.ActivePlatforms.empty());
  ASSERT_TRUE(f.hud().Taskbar);
  EXPECT_EQ(f.hud().Taskbar->TaskCompleteCount, 1);
  // The car waits at the first rearrangement area: its x, plus the right offset of a box body.
  EXPECT_NEAR(hub.CarPositioner->position().x, 2.0f + 0.25f, 1e-3f);
}

}  // namespace
}  // namespace flowtest
