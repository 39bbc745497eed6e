// The flow's content: its prefabs and scenes load without a problem, and the scene holds what the level flow
// needs (the sounds in their order, the sceneries, the level managers).
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/testing/TestGame.h"
#include "game/flow/EnviroManager.h"
#include "game/flow/LevelManager2.h"
#include "game/flow/SoundsManager.h"

namespace {

TEST(FlowContent, EveryPrefabAndSceneLoadsWithoutAProblem) {
  engine::testing::TestGame game;
  game.NewScene("Content");
  // Scenes go through the same path as prefabs here: their definition is fetched by name and
  // instantiated into the one test scene.
  for (const char* name : {"LevelCompletePanel", "LevelFailPanel", "SurpriseBg", "ClaimRewadPanel", "Environment_0",
                           "Environment_1", "Splash", "Gameplay"}) {
    SCOPED_TRACE(name);
    std::vector<std::string> problems;
    auto def = game.engine().prefabs().Get(name, &problems);
    ASSERT_NE(def, nullptr);
    // Stops at the first loading problem, so whatever `problems` holds after the next call came
    // from instantiating and not from reading the definition.
    ASSERT_TRUE(problems.empty()) << problems.front();
    auto roots = engine::InstantiateDef(*def, game.engine().activeScene(), nullptr, problems);
    EXPECT_FALSE(roots.empty());
    EXPECT_TRUE(problems.empty()) << problems.front();
    // Removes the objects at once, so the next name is instantiated without those of the one
    // before.
    for (auto* r : roots) engine::DestroyImmediate(r);
  }
}

TEST(FlowContent, ThePlaySceneHoldsTheSoundsInTheirOrderAndTwoSceneries) {
  engine::testing::TestGame game;
  ASSERT_TRUE(game.LoadScene("Gameplay"));
  game.Frames(1);
  const SoundsManager* sounds = SoundsManager::Instance();
  ASSERT_NE(sounds, nullptr);
  // The place in this list is the SoundType number: MotorRunning is 4 and BGMusic is 14. Moving a
  // source in the scene without the enum would make the game play another sound, which this order
  // check catches.
  const char* clips[] = {"CarCrossingTable", "FallDown",  "LevelComplete", "LevelFail", "MotorRunning",
                         "TableSliding",     "ButtonClick", "TyreDrop",    "CheckPoint", "ChestOpen",
                         "Hit",              "MotorStarted", "MotorHold",  "Explosion", "BGMusic"};
  // The sizes must agree before the loop, which indexes the scene's list by the length of this
  // one.
  ASSERT_EQ(sounds->Sounds.size(), std::size(clips));
  for (size_t i = 0; i < std::size(clips); ++i) {
    ASSERT_TRUE(sounds->Sounds[i]) << i;
    ASSERT_TRUE(sounds->Sounds[i]->clip) << i;
    EXPECT_EQ(sounds->Sounds[i]->clip->name(), clips[i]) << "SoundType " << i;
    // A source that played on awake would sound at scene load, with nobody asking for it.
    EXPECT_FALSE(sounds->Sounds[i]->playOnAwake);
  }
  const EnviroManager* env = EnviroManager::Instance();
  ASSERT_NE(env, nullptr);
  EXPECT_EQ(env->environments.size(), 2u);
  const LevelManager2* lm2 = engine::FindObjectOfType<LevelManager2>();
  ASSERT_NE(lm2, nullptr);
  EXPECT_FALSE(lm2->levelNumbers.empty()) << "the repeat cycle needs templates";
  // A template number stands for a prefab name, 7 for "Level_7", so a number without its prefab
  // would leave the repeat cycle with nothing to load.
  for (int n : lm2->levelNumbers) EXPECT_TRUE(game.engine().prefabs().Exists("Level_" + std::to_string(n))) << n;
}

}  // namespace
