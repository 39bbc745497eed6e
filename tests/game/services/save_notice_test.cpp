// The play scene tells the player when progress cannot be saved: a save folder that cannot be used, or a store
// whose writes are held back by another program's lock.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/testing/TestGame.h"
#include "engine/ui/Text.h"
#include "game/services/SaveTroubleNotice.h"

namespace {

// Looked up anew on each call, so a test holds no pointer across frames or scene loads.
engine::GameObject* Banner(engine::testing::TestGame& game) { return game.Find("SaveNotice/Banner"); }

std::string Said(engine::testing::TestGame& game) {
  engine::GameObject* label = game.Find("SaveNotice/Banner/Label");
  return label ? label->GetComponent<engine::Text>()->text : "<no label>";
}

}  // namespace

// An ordinary file stands where the parent folder should be, so the data dir below it cannot be
// created and the engine runs without a prefs store.
TEST(SaveTroubleNotice, ASaveFolderThatCannotBeUsedIsSaidOnScreen) {
  const auto blocker = std::filesystem::temp_directory_path() / "gapcar-save-notice-file";
  std::ofstream(blocker) << "a file where the save folder should be";
  engine::testing::TestGameOptions o;
  o.dataDir = blocker / "data";
  {
    engine::testing::TestGame game(o);
    ASSERT_EQ(game.engine().prefs(), nullptr);
    ASSERT_TRUE(game.LoadScene("Gameplay"));
    game.Seconds(1.0);
    ASSERT_NE(Banner(game), nullptr);
    EXPECT_TRUE(Banner(game)->activeInHierarchy());
    EXPECT_EQ(Said(game), SaveTroubleNotice::kNoStore);
    // Together with the second above, 5 seconds after the scene loaded.
    game.Seconds(4.0);
    EXPECT_FALSE(Banner(game)->activeInHierarchy()) << "said for a few seconds, not for good";
  }
  // Done after the inner block, when the game that was pointed at this path is gone.
  std::filesystem::remove(blocker);
}

// A second SQLite connection plays the other program. The banner must be hidden before the lock,
// shown while a write waits, and hidden again once the write has landed.
TEST(SaveTroubleNotice, WritesHeldBackByALockAreSaidOnceAndLandWhenItGoes) {
  engine::testing::TestGame game;
  ASSERT_TRUE(game.LoadScene("Gameplay"));
  game.Seconds(1.0);
  EXPECT_FALSE(Banner(game)->activeInHierarchy());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((game.dataDir() / "prefs.db").c_str(), &other), SQLITE_OK);
  // An exclusive transaction keeps other connections from writing until it ends, so the coins set
  // next can only wait.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  engine::PlayerPrefs::SetInt("Coins", 120);
  game.Seconds(1.0);
  EXPECT_TRUE(Banner(game)->activeInHierarchy());
  EXPECT_EQ(Said(game), SaveTroubleNotice::kPending);
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  game.Seconds(2.0);
  // The waiting write must go through by itself after the COMMIT; the test does not set the value
  // again.
  EXPECT_EQ(game.engine().prefs()->Pending(), 0u);
  game.Seconds(3.0);
  EXPECT_FALSE(Banner(game)->activeInHierarchy());
}
