// A new player's campaign: from a fresh data dir, the splash, the map and levels 1 to 17 in a row (the course
// props' levels 13 to 17 reached from the map after level 12), each with the build the bot proved, entered by
// taps at a player's pace; every level won, coins and the map's progress checked on the way.
#include <gtest/gtest.h>

#include "app/bot/LevelBot.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Draw2D.h"
#include "engine/testing/TestGame.h"
#include "engine/testing/UiDriver.h"
#include "game/flow/LevelStart.h"
#include "game/tutorial/TutorialKeys.h"

namespace {

constexpr int S = 0, M = 1, L = 2;

bot::Addition Build(int platforms, std::vector<int> sizes, int weights = 0, bool spread = false) {
  bot::Addition a;
  a.platforms = platforms;
  a.tyreSizes = std::move(sizes);
  a.weights = weights;
  a.layout = spread ? bot::Layout::Spread : bot::Layout::FirstFree;
  return a;
}

/// `gapcar-bot 1-40`'s proven builds, stop by stop.
std::vector<std::vector<bot::Addition>> ProvenBuilds() {
  return {
      {Build(0, {S}, 0, true)},
      {Build(0, {M})},
      {Build(2, {S, S, S})},
      {Build(1, {S, S, S}, 0, true), Build(0, {})},
      {Build(2, {S, S, S})},
      {Build(1, {S}, 1)},
      {Build(1, {M, S}), Build(0, {S})},
      {Build(2, {S, S, S}, 1)},
      {Build(2, {S, S, S, S})},
      {Build(3, {M, M, M, S}, 0, true)},
      {Build(2, {S, S, S}, 1)},
      {Build(3, {S, S, S, M})},
      {Build(1, {S, S, S}, 0, true)},
      {Build(3, {S, S}, 0, true)},
      {Build(2, {S, S, S})},
      {Build(2, {S, S, S, S})},
      {Build(1, {M, M})},
      {Build(1, {S, S, S}, 0, true), Build(0, {})},
      {Build(2, {S, S, S})},
      {Build(2, {S, S, S}, 1)},
      {Build(2, {S, S, S}, 1)},
      {Build(2, {S, S, S, S})},
      {Build(2, {S, S, S, S})},
      {Build(2, {S, S, S, S})},
      {Build(3, {M, M, M}, 0, true)},
      {Build(2, {S, S, S}), Build(0, {S})},
      {Build(2, {S, S, S, S})},
      {Build(2, {S, S, S, S})},
      {Build(3, {M, M, S}, 1)},
      {Build(2, {S, S, S}, 1), Build(0, {S})},
      {Build(3, {L, M, M, M})},
      {Build(3, {S, S, S}, 0, true)},
      {Build(3, {M, M, M}, 1)},
      {Build(3, {S, S, S, S, S})},
      {Build(2, {S, S, S, S}), Build(0, {})},
      {Build(2, {S, S, S, S})},
      {Build(3, {M, M, M}, 0, true)},
      {Build(3, {M, M, S}, 0, true)},
      {Build(3, {M, M, S}, 1), Build(1, {})},
      {Build(4, {S, S, S, S}), Build(0, {})},
  };
}

/// Through the completion panel to the map: Next, or on a gift level the chest's Claim and the gift's Continue.
bool OnToTheMap(engine::testing::TestGame& game, engine::testing::Pointer& finger, int level) {
  for (int taps = 0; taps < 6; ++taps) {
    const char* tapped = nullptr;
    if (!game.RunUntil([&] {
          for (const char* b : {"NextButton", "ClaimButton", "OpenButton", "ContinueButton"})
            if (bot::ControlReady(b)) return (tapped = b) != nullptr;
          return engine::PlayerPrefs::GetInt("LevelNum") >= level && bot::ControlReady("StartButton");
        }, 20))
      return false;
    if (!tapped) return true;
    game.Seconds(0.5);
    if (!finger.Tap(engine::GameObject::Find(tapped))) return false;
    if (!game.RunUntil([&] { return !bot::ControlReady(tapped); }, 10)) return false;
  }
  return false;
}

bool TapWhenReady(engine::testing::TestGame& game, engine::testing::Pointer& finger, const char* name) {
  if (!game.RunUntil([name] { return bot::ControlReady(name); }, 20)) return false;
  game.Seconds(0.5);  // a player looks before tapping
  return finger.Tap(engine::GameObject::Find(name));
}

TEST(Campaign, ANewPlayerWinsLevelsOneToFortyFromTheSplashWithTheProvenBuilds) {
  engine::Draw2D::SetRecording(false);
  ResetProcessFlags();
  engine::testing::TestGame game;  // 1/60 s frames, a fresh data dir
  engine::testing::Pointer finger(game.engine());
  // The pointing hand's lessons are played by their own test; here the player builds as the bot proved.
  for (const char* key : tutorial_keys::kAll) engine::PlayerPrefs::SetInt(key, 1);
  ASSERT_TRUE(game.engine().LoadSceneNow("Splash"));
  ASSERT_TRUE(TapWhenReady(game, finger, "StartButton")) << "the map's start";

  const auto builds = ProvenBuilds();
  int cash = engine::PlayerPrefs::GetInt("PlayerCash");
  for (int level = 1; level <= int(builds.size()); ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    bot::LevelBot player(game.engine(), level);
    const bot::AttemptResult r = player.Play(builds[size_t(level - 1)], false, {.path = bot::Timeline::Path::Continue, .pause = 0.4});
    ASSERT_EQ(r.kind, bot::AttemptResult::Kind::Won) << r.why;
    ASSERT_TRUE(OnToTheMap(game, finger, level)) << "from the completion panel to the map";
    // The coins counted up on the panel are the player's; the map has moved on to the next level.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("PlayerCash"), cash + 200);
    cash = engine::PlayerPrefs::GetInt("PlayerCash");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LevelNum"), level);
    if (level == int(builds.size())) break;
    ASSERT_TRUE(TapWhenReady(game, finger, "StartButton")) << "the map's start after level " << level;
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LevelID"), level);
  }
}

}  // namespace
