#include <gtest/gtest.h>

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
  EXPECT_DOUBLE_EQ(*ParseArgs({"--seconds", "12."}).options.seconds, 12);
}

TEST(AppOptions, BadCommandLinesNameTheProblem) {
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
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
  }
}
