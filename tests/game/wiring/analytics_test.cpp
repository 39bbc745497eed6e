// Analytics as the game sends them: the singleton opens the local event log when it starts, which makes
// analytics ready, and a checkpoint passed in play writes its level event there.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "game/core/CarManager.h"
#include "game/services/EventLog.h"
#include "game/services/RemoteConfigManager.h"
#include "tests/game/drive/DriveLevel.h"

using drivetest::DriveLevel;

namespace {

std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line, nullptr, false));
  return out;
}

}  // namespace

TEST(Analytics, ACheckpointPassedInPlayWritesItsEventToTheLog) {
  RemoteConfigManager::Analytics_Ready = false;
  DriveLevel l(4, false);
  // The play scene carries the singleton; the level template alone does not.
  // The ad manager's start starts the analytics check; here the test does.
  l.game.Spawn("RemoteConfigManager")->AddComponent<RemoteConfigManager>()->InitAnalytics();
  l.game.Seconds(4.5);
  ASSERT_TRUE(RemoteConfigManager::Analytics_Ready) << "ready once the log is open";
  const std::filesystem::path file = l.game.engine().dataDir() / EventLog::kFileName;
  EXPECT_EQ(EventLog::File(), file);
  l.Build(1, 3);
  l.SpreadTyres({0, 4, 7});  // a tyre on the platform's rear and front slots: the gap needs them
  ASSERT_TRUE(l.HoldGoUntil([&] { return l.hub().CheckPointTriggeredObj.Get() != nullptr; }, 8));
  l.game.Frames(3);
  const std::vector<nlohmann::json> lines = Lines(file);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), (nlohmann::json{{"event", "Level_0_Checkpoint_0_Started"}, {"value", "true"}}));
  EXPECT_EQ(lines.back(), (nlohmann::json{{"event", "Level_0_Checkpoint_0_Completed"}, {"value", "true"}}));
  for (const auto& line : lines) EXPECT_EQ(line.size(), 2u) << line.dump() << ": only the name and its value";
}

TEST(Analytics, ALogThatCannotBeOpenedLeavesAnalyticsUnavailableAndDropsEvents) {
  RemoteConfigManager::Analytics_Ready = false;
  engine::testing::TestGame game;
  game.NewScene();
  // A folder where the log file would be: the open fails.
  std::filesystem::create_directories(game.engine().dataDir() / EventLog::kFileName);
  auto* r = game.Spawn("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
  game.Frames(1);
  EXPECT_FALSE(r->analyticsInitialized) << "nothing starts the check but the ad manager or a named event";
  r->InitAnalytics();
  EXPECT_TRUE(r->analyticsInitialized) << "marked started at once";
  game.Seconds(0.5);
  EXPECT_FALSE(RemoteConfigManager::Analytics_Ready);
  EXPECT_EQ(r->dependencyStatus, 7);
  engine::Log::ClearRecent();
  r->SendLevelEvent(2, 1, LevelState::Failed);
  game.Frames(2);
  EXPECT_TRUE(engine::Log::RecentContains("level event Level_2_Checkpoint_1_Failed dropped"));
}

TEST(Analytics, AnEventDuringTheCheckIsDroppedAndAForcedStatusKeepsAnalyticsOffUntilANewCheck) {
  RemoteConfigManager::Analytics_Ready = false;
  engine::testing::TestGame game;
  std::ofstream(game.engine().dataDir() / "services.json") << R"({"analyticsCheckSeconds": 1, "analyticsDependencyStatus": 2})";
  game.NewScene();
  auto* r = game.Spawn("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
  game.Frames(1);
  engine::Log::ClearRecent();
  r->SendLevelEvent(3, 0, LevelState::Started);  // waits: no check has begun
  game.Seconds(0.5);
  EXPECT_FALSE(engine::Log::RecentContains("Level_3_Checkpoint_0_Started"));
  r->InitAnalytics();
  game.Frames(2);
  EXPECT_TRUE(engine::Log::RecentContains("level event Level_3_Checkpoint_0_Started dropped")) << "the check still runs";
  game.Seconds(1.5);
  EXPECT_EQ(r->dependencyStatus, 2);
  EXPECT_TRUE(engine::Log::RecentContains("analytics unavailable: dependency status 2"));
  EXPECT_FALSE(RemoteConfigManager::Analytics_Ready);
}
