// The scripted play-throughs of the test levels, run as the app runs them.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/testing/ScriptRunner.h"
#include "engine/testing/TestGame.h"
#include "game/flow/LevelStart.h"

namespace {

// Runs one script in a game of its own and returns the runner's result, 0 being a pass. The
// messages go into `out` on failure too, so the test can print them beside the failed check.
int RunDriveScript(const std::string& file, std::string& out) {
  engine::testing::TestGame game;
  std::ostringstream messages;
  engine::testing::ScriptOptions o;
  // The lambda holds the game by reference, which is sound because the options and the game both
  // live until this function returns.
  o.out = &messages;
  // As `gapcar --level N` starts it: in the play scene, as the map's Start does.
  o.startLevel = [&game](int level, std::string& error) { return StartLevelInPlayScene(game.engine(), level, error); };
  const int rc = engine::testing::RunScript(game.engine(), std::string(GAPCAR_SOURCE_DIR) + "/tests/scripts/" + file, o);
  out = messages.str();
  return rc;
}

}  // namespace

class DriveScripts : public testing::TestWithParam<const char*> {};

TEST_P(DriveScripts, Passes) {
  std::string out;
  EXPECT_EQ(RunDriveScript(GetParam(), out), 0) << out;
}

INSTANTIATE_TEST_SUITE_P(Levels, DriveScripts,
                         testing::Values("drive_level3_win.script", "drive_level3_lose.script",
                                         "drive_level4_win.script", "drive_level4_lose.script",
                                         "drive_level5_win.script", "drive_level5_lose.script",
                                         "drive_vehicle_test.script"),
                         [](const testing::TestParamInfo<const char*>& i) {
                           std::string n = i.param;
                           // Cuts the 6 characters of "drive_" and the 7 of ".script", as
                           // googletest allows no dot in a parameter name:
                           // "drive_level3_win.script" has 23 characters, so 10 are kept,
                           // "level3_win".
                           n = n.substr(6, n.size() - 6 - 7);
                           return n;
                         });
