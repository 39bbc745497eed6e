// A designer's remote values in the data dir stand over the shipped defaults and over what the store held, when
// the play scene starts; a bad file changes nothing and says where it is wrong.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/TestGame.h"
#include "game/services/RemoteConfigManager.h"

using engine::PlayerPrefs;

TEST(RemoteConfig, TheDataDirsValuesSwitchAModeWithoutABuild) {
  struct Case {
    const char* what;
    const char* file;  // nullptr: no file
    int stored;        // before the start; -1: none
    int expected;
  } cases[] = {
      {"the shipped default fills a fresh store", nullptr, -1, 2},
      {"a stored value stands over the default", nullptr, 1, 1},
      {"the remote value stands over both", R"({"defaults": {"LevelIterator": 1}})", 2, 1},
      {"a bad remote value changes nothing", R"({"defaults": {"LevelIterator": [1]}})", -1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::testing::TestGame game;
    if (c.file) std::ofstream(game.dataDir() / RemoteConfigManager::kRemoteFile) << c.file;
    if (c.stored >= 0) PlayerPrefs::SetInt("LevelIterator", c.stored);
    engine::Log::ClearRecent();
    ASSERT_TRUE(game.LoadScene("Gameplay"));
    game.Frames(2);
    EXPECT_EQ(PlayerPrefs::GetInt("LevelIterator"), c.expected);
    if (c.file && c.expected == 2)
      EXPECT_TRUE(engine::Log::RecentContains("remote_config.json:/defaults/LevelIterator: expected"));
  }
}
