// The analytics log reaches a configured collector in batches, each event once, also across a failed upload and a
// relaunch; with no collector nothing is sent.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/testing/TestGame.h"
#include "game/services/AnalyticsUploader.h"
#include "game/services/EventLog.h"
#include "tests/engine/net/LoopbackServer.h"

using nettest::LoopbackServer;
using nettest::Reply;

namespace {

// A collector that refuses its first failFirst requests with 503 and answers 204 from then on. The
// handler reads failFirst, so that counter is declared above the server: members are built in
// order and destroyed in reverse, and the counter therefore outlives the server.
struct Uploads {
  std::atomic<int> failFirst{0};
  LoopbackServer server{[this](const nettest::Request&) {
    Reply r;
    // The comma expression counts one refusal down and yields 503. With failFirst at 1, the first
    // request gets 503 and the second gets 204.
    r.status = failFirst > 0 ? (--failFirst, 503) : 204;
    return r;
  }};
  /// The events of every batch the collector accepted or refused, in order.
  std::vector<std::vector<std::string>> Batches() const {
    // One inner list per request, one name per line of its body. A newline at the end of the body
    // adds no extra entry, because getline stops there.
    std::vector<std::vector<std::string>> out;
    for (const nettest::Request& q : server.received()) {
      std::vector<std::string> events;
      std::istringstream in(q.body);
      for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line)["event"]);
      out.push_back(events);
    }
    return out;
  }
};

// Three events make a full batch and a partial one waits 2 seconds, the two numbers the play times
// below are chosen around.
void Configure(const std::filesystem::path& data, const std::string& collector) {
  std::ofstream(data / "services.json")
      << nlohmann::json{{"analyticsCollector", collector}, {"analyticsBatch", 3}, {"analyticsUploadSeconds", 2}}.dump();
}

/// Frames with the network's answers between them, for `gameSeconds` of play.
void Play(engine::testing::TestGame& game, double gameSeconds) {
  // Counts 60 frames to a second, so 1.5 seconds is 90 frames. The short real sleep after each
  // gives the loopback exchange time to happen, which game time alone would not.
  for (int f = 0; f < int(gameSeconds * 60); ++f) {
    game.Frames(1);
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
}

void Log(std::initializer_list<const char*> names) {
  for (const char* n : names) EventLog::Append(n);
}

}  // namespace

// Four events against a batch size of 3 leave "d" waiting, and the first upload is refused, so one
// run covers the full batch, the retry and the timed remainder. The second game on the same data
// dir then shows that the progress was kept on disk.
TEST(AnalyticsUpload, FullBatchesGoAtOnceTheRestAfterAWhileEachEventOnceAcrossAFailureAndARelaunch) {
  Uploads collector;
  collector.failFirst = 1;
  const auto data = std::filesystem::temp_directory_path() / "gapcar-analytics-upload";
  // Starts from an empty folder, since a log or offset left by an interrupted run would change the
  // batches.
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  Configure(data, collector.server.Url("/collect"));
  engine::testing::TestGameOptions o;
  o.dataDir = data;
  {
    engine::testing::TestGame game(o);
    game.NewScene("Gameplay");
    engine::GameObject::Create("AnalyticsUploader")->AddComponent<AnalyticsUploader>();
    Log({"a", "b", "c", "d"});
    // Stays under the 2 second upload interval, so a single request here can only be the full
    // batch and not the timed one.
    Play(game, 1.5);
    ASSERT_EQ(collector.server.requests(), 1) << "the full batch at once";
    Play(game, 8);  // the refused batch again after its back-off, then the rest
    Log({"e"});
    Play(game, 8);
  }
  const auto batches = collector.Batches();
  ASSERT_GE(batches.size(), 3u);
  EXPECT_EQ(batches[0], (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(batches[1], (std::vector<std::string>{"a", "b", "c"})) << "refused, so sent again";
  std::vector<std::string> accepted;
  // Starts at 1 because batch 0 was the refused one. Joining the others leaves open how "d" and
  // "e" are grouped, yet still catches a lost, repeated or reordered event.
  for (size_t i = 1; i < batches.size(); ++i) accepted.insert(accepted.end(), batches[i].begin(), batches[i].end());
  EXPECT_EQ(accepted, (std::vector<std::string>{"a", "b", "c", "d", "e"}));

  const int before = collector.server.requests();
  {
    engine::testing::TestGame relaunch(o);
    relaunch.NewScene("Gameplay");
    engine::GameObject::Create("AnalyticsUploader")->AddComponent<AnalyticsUploader>();
    // Twice the upload interval, long enough for a leftover event to be sent if the relaunch
    // thought it had one.
    Play(relaunch, 4);
  }
  EXPECT_EQ(collector.server.requests(), before) << "nothing sent twice after a relaunch";
  std::filesystem::remove_all(data);
}

// Logs more than a full batch and waits 4 seconds with no services.json written. The offset must
// stay at 0 as well, so the events are not marked as sent.
TEST(AnalyticsUpload, WithoutACollectorNothingLeavesTheMachine) {
  Uploads collector;
  engine::testing::TestGame game;
  game.NewScene("Gameplay");
  engine::GameObject::Create("AnalyticsUploader")->AddComponent<AnalyticsUploader>();
  Log({"a", "b", "c", "d"});
  Play(game, 4);
  EXPECT_EQ(collector.server.requests(), 0);
  EXPECT_EQ(AnalyticsUploader::SentOffset(), 0u);
}
