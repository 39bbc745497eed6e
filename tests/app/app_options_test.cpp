/*
 * Checks ParseArgs, which turns a list of arguments, and optionally the path of a settings file,
 * into options and an error string that is empty on success. The good cases check that string
 * first and then read the options; the failing ones look for a piece of the expected message in
 * it. The settings test writes a real file in the temp folder, rewrites it between steps and
 * removes it at the end.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/AppOptions.h"

using app::ParseArgs;

TEST(AppOptions, GoodCommandLines) {
  auto r = ParseArgs({"--headless", "--seconds", "2.5", "--data-dir", "/tmp/x", "--scene", "Gameplay"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_DOUBLE_EQ(*r.options.seconds, 2.5);
  EXPECT_EQ(r.options.dataDir, "/tmp/x");
  EXPECT_EQ(r.options.scene, "Gameplay");
  EXPECT_EQ(*ParseArgs({"--level", "3"}).options.level, 3);
  auto s = ParseArgs({"--screenshot", "shot.png", "--at", "2"});
  ASSERT_EQ(s.error, "");
  EXPECT_EQ(*s.options.screenshot, "shot.png");
  EXPECT_DOUBLE_EQ(s.options.screenshotAt, 2);
  EXPECT_DOUBLE_EQ(*ParseArgs({"--seconds", "0.5"}).options.seconds, 0.5);
  // A trailing point is accepted, while a lone "." is refused in the bad cases below: the number
  // needs at least one digit.
  EXPECT_DOUBLE_EQ(*ParseArgs({"--seconds", "12."}).options.seconds, 12);
  // Every flag with a value takes it after "=" too, as in the other tools.
  auto eq = ParseArgs({"--seconds=3", "--level=2", "--data-dir=/tmp/y"});
  ASSERT_EQ(eq.error, "");
  EXPECT_DOUBLE_EQ(*eq.options.seconds, 3);
  EXPECT_EQ(*eq.options.level, 2);
  EXPECT_EQ(eq.options.dataDir, "/tmp/y");
  EXPECT_TRUE(ParseArgs({"--version"}).options.version);
  EXPECT_TRUE(ParseArgs({"--help"}).options.help);
}

// The settings file holds what would otherwise be typed each time; the command line wins over it.
TEST(AppOptions, ConfigFileGivesTheSettingsAndFlagsOverrideThem) {
  // The folder name is fixed, so a run that stopped early leaves it behind; create_directories
  // accepts that and the next write replaces the old file.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "gapcar-options-test";
  std::filesystem::create_directories(dir);
  const std::filesystem::path conf = dir / "gapcar.conf";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before ParseArgs reads it.
  std::ofstream(conf) << "data-dir = \"/tmp/from-config\"\nassets = \"" << dir.string() << "\"\n";
  auto r = ParseArgs({"--headless"}, conf);
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.dataDir, "/tmp/from-config");
  EXPECT_EQ(r.options.assetsDir, dir);
  EXPECT_EQ(ParseArgs({"--data-dir", "/tmp/typed"}, conf).options.dataDir, "/tmp/typed");
  EXPECT_EQ(ParseArgs({"--config", conf.string()}).options.dataDir, "/tmp/from-config");
  // A default file that is not there is no error; one asked for is.
  EXPECT_EQ(ParseArgs({}, dir / "absent.conf").error, "");
  EXPECT_NE(ParseArgs({"--config", (dir / "absent.conf").string()}).error, "");
  // The settings are checked as the flags are; one-off flags are not settings.
  std::ofstream(conf) << "assets = \"/etc/hostname\"\n";
  EXPECT_NE(ParseArgs({}, conf).error.find("\"/etc/hostname\" is not a folder"), std::string::npos);
  // Opening the file again empties it, so the bad assets line is gone and the error expected next
  // can come from the level setting alone.
  std::ofstream(conf) << "level = 3\n";
  EXPECT_NE(ParseArgs({}, conf).error, "");
  std::filesystem::remove_all(dir);
}

TEST(AppOptions, BadCommandLinesNameTheProblem) {
  // The error is a fragment, not the full message, so some rows give just its tail.
  struct Case { std::vector<std::string> args; const char* error; };
  const Case cases[] = {
      {{"--no-such-flag"}, "unknown option \"--no-such-flag\""},
      {{"--seconds"}, "--seconds needs a value"},
      {{"--seconds", "soon"}, "--seconds: expected a number of seconds, got \"soon\""},
      {{"--seconds", "-1"}, "expected a number of seconds"},
      {{"--at", "2x"}, "--at: expected a number of seconds"},
      {{"--data-dir", ""}, "--data-dir needs a non-empty value"},
      {{"headless"}, "unknown option \"headless\""},
      {{"--level", "0"}, "--level: expected a level number from 1, got \"0\""},
      {{"--level", "two"}, "--level: expected a level number"},
      {{"--seconds", "0x10"}, "--seconds: expected a number of seconds, got \"0x10\""},
      {{"--seconds", "inf"}, "expected a number of seconds"},
      {{"--seconds", "1e3"}, "expected a number of seconds"},
      {{"--seconds", "."}, "expected a number of seconds"},
      {{"--assets", "/etc/hostname"}, "--assets: \"/etc/hostname\" is not a folder"},
      {{"--script", "/dev/zero"}, "--script: \"/dev/zero\" is not a readable script file"},
      {{"--script", "/tmp"}, "--script: \"/tmp\" is not a readable script file"},
      {{"--script", "/no/such/script"}, "is not a readable script file"},
  };
  for (auto& c : cases) {
    auto r = ParseArgs(c.args);
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the actual
    // message is printed.
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
  }
}
