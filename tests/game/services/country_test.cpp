// The country lookup and the store-page reader against a loopback service the test runs: what is stored and
// reported for each answer, the retries after network failures, and the launches that send nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Core.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/TestGame.h"
#include "game/flow/LevelStart.h"
#include "game/services/EventLog.h"
#include "game/services/Locating.h"
#include "game/services/WebHelper.h"
#include "tests/engine/net/LoopbackServer.h"

using engine::PlayerPrefs;
using nettest::LoopbackServer;
using nettest::Reply;

namespace {

Reply Answer(int status, std::string body) {
  Reply r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

/// A launch of the game whose service settings point at a loopback server.
struct Launch {
  // Declared before the server reference; the game owns the data dir that the settings file and
  // the event log live in.
  engine::testing::TestGame game;
  LoopbackServer& server;

  // All launches of a test share one real process, so flags that last as long as the process are
  // reset to imitate a new start. The settings are written before the scene exists, so they are in
  // place when a component is added. The 0.3 second timeouts keep the failure cases short.
  explicit Launch(LoopbackServer& s, bool freshProcess = true) : server(s) {
    if (freshProcess) ResetProcessFlags();
    std::ofstream(game.dataDir() / "services.json")
        << nlohmann::json{{"countryHost", server.Url("")}, {"connectTimeout", 0.3}, {"totalTimeout", 0.3}}.dump();
    game.NewScene("Gameplay");
  }

  template <class T> T* Place(const char* name) { return engine::GameObject::Create(name)->AddComponent<T>(); }

  /// Frames (with the network's answers between them) until `done`, or `gameSeconds` of play.
  bool RunUntil(const std::function<bool()>& done, double gameSeconds) {
    // Two limits apply: gameSeconds * 60 frames, and 20 seconds of real time in case frames run
    // slowly. A call with 10 seconds plays at most 600 frames.
    const auto wallLimit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int frames = 0; frames < int(gameSeconds * 60); ++frames) {
      if (done()) return true;
      game.Frames(1);
      // The server answers in real time while frames may pass much faster, so each frame leaves it
      // a millisecond.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (std::chrono::steady_clock::now() > wallLimit) break;
    }
    // Asks once more, because the last frame played may be the one that met the condition.
    return done();
  }
  // A condition that never holds makes RunUntil play its whole time, which is how the tests leave
  // room for a request that must not come.
  void Run(double gameSeconds) { RunUntil([] { return false; }, gameSeconds); }

  // Each line is parsed and dumped again, so comparisons do not depend on the spacing or key order
  // in the file. A log that was never written reads as an empty list.
  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    std::ifstream in(game.dataDir() / EventLog::kFileName);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line).dump());
    return out;
  }
};

bool Known() { return PlayerPrefs::GetInt("FirstTimeCountryGet", 0) == 1; }

}  // namespace

// One answer of the service, the tier expected in the event name and the text expected in the
// prefs.
struct NameCase {
  const char* answered;
  int tier;
  const char* stored;
};

// Covers listed names, an unlisted one and two near misses: "russia" differs in case and "Rus sia"
// only by a space, and both must land in tier 4. The latter also keeps its space when stored.
TEST(Locating, EachAnswerIsTieredStoredWithoutSpacesAndReportedOnce) {
  const NameCase cases[] = {
      {"United States", 1, "UnitedStates"}, {"Russia", 2, "Russia"},   {"United Arab Emirates", 2, "UnitedArabEmirates"},
      {"India", 3, "India"},                {"Atlantis", 4, "Atlantis"}, {"russia", 4, "russia"},
      // Not Russia: an unlisted name never turns into a listed one by losing its spaces.
      {"Rus sia", 4, "Rus sia"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.answered);
    LoopbackServer server([&](const nettest::Request&) { return Answer(200, nlohmann::json{{"country", c.answered}}.dump()); });
    Launch launch(server);
    launch.Place<Locating>("Locating");
    // Waits for the flag in the prefs and not for the request, since the answer is handled some
    // frames after the server has seen the request.
    ASSERT_TRUE(launch.RunUntil(Known, 10));
    EXPECT_EQ(PlayerPrefs::GetString("Country"), c.stored);
    const std::string tier = "B_C_T" + std::to_string(c.tier);
    // Two events in this order: for "United States" they are B_C_T1 and then B_C_T1_UnitedStates.
    // Comparing the whole list also rules out a second report.
    EXPECT_EQ(launch.Events(), (std::vector<std::string>{nlohmann::json{{"event", tier}}.dump(),
                                                         nlohmann::json{{"event", tier + "_" + c.stored}}.dump()}));
    ASSERT_EQ(server.requests(), 1);
    EXPECT_EQ(server.received()[0].path, "/json/?fields=country");
  }
}

// The server answers correctly but too late, so every request ends as a timeout. The first launch
// sends 1 request and 2 retries, a reload in the same run adds 1 without retries, and the next
// launch makes it 5.
TEST(Locating, ThreeNetworkFailuresGiveTwoRetriesThenNothingUntilTheNextLaunch) {
  LoopbackServer server([](const nettest::Request&) {
    Reply r = Answer(200, R"({"country":"Norway"})");
    r.delay = 1.0;  // past the 0.3 s the settings allow
    return r;
  });
  {
    Launch launch(server);
    launch.Place<Locating>("Locating");
    launch.RunUntil([&] { return server.requests() >= 3; }, 20);
    // Six more seconds of play after the third request, so that a third retry would show up in the
    // count.
    launch.Run(6);
    EXPECT_EQ(server.requests(), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("Country"));
    EXPECT_FALSE(PlayerPrefs::HasKey("FirstTimeCountryGet"));
    // A reload in the same run starts the lookup again, but the run's retries are spent.
    launch.game.NewScene("Gameplay");
    launch.Place<Locating>("Locating");
    launch.RunUntil([&] { return server.requests() >= 4; }, 20);
    launch.Run(6);
    // 3 + 1: the new component asks once, and the spent retries belong to the run, not to the
    // component.
    EXPECT_EQ(server.requests(), 4);
  }
  // Built after the first launch has gone out of scope; its constructor resets the process flags,
  // which lets the lookup start afresh.
  Launch next(server);
  next.Place<Locating>("Locating");
  next.RunUntil([&] { return server.requests() >= 5; }, 20);
  EXPECT_EQ(server.requests(), 5) << "the next launch tries again";
}

// Here the server does answer, in contrast to the timeouts above, and an answer that cannot be
// used must not be asked for again. Nothing may be stored or logged either, so a later launch can
// still look the country up.
TEST(Locating, AnUnusableAnswerEndsTheLookupWithoutARetry) {
  Reply redirect = Answer(302, "");
  redirect.headers = {"Location: http://127.0.0.1:1/json/?fields=country"};
  // Several bodies would be usable on their own: the 500 carries a valid country, so the status
  // has to decide, and the 10 MB body is valid JSON behind 10,485,760 spaces, so its syntax is not
  // what rules it out.
  const std::pair<const char*, Reply> cases[] = {
      {"invalid JSON", Answer(200, "{country: Norway")},
      {"a number for a country", Answer(200, R"({"country": 47})")},
      {"an empty country", Answer(200, R"({"country": ""})")},
      {"no country", Answer(200, R"({"status": "fail"})")},
      {"a server error", Answer(500, R"({"country": "Norway"})")},
      {"10 MB", Answer(200, std::string(10 << 20, ' ') + R"({"country": "Norway"})")},
      {"a redirect to plain HTTP", redirect},
  };
  for (const auto& [name, reply] : cases) {
    SCOPED_TRACE(name);
    LoopbackServer server([&](const nettest::Request&) { return reply; });
    Launch launch(server);
    launch.Place<Locating>("Locating");
    launch.RunUntil([&] { return server.requests() >= 1; }, 10);
    // A retry would come after the first answer, so play goes on for 5 seconds before the count is
    // checked.
    launch.Run(5);
    EXPECT_EQ(server.requests(), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("Country"));
    EXPECT_FALSE(Known());
    EXPECT_TRUE(launch.Events().empty());
  }
}

// The first lookup stores the country; a second component in a new scene then finds it known and
// stays silent. A direct call to GetCountryData still sends a request, which brings the count from
// 1 to 2.
TEST(Locating, OnceKnownALaunchSendsNoRequestUnlessAskedTo) {
  LoopbackServer server([](const nettest::Request&) { return Answer(200, R"({"country":"Norway"})"); });
  Launch first(server);
  first.Place<Locating>("Locating");
  ASSERT_TRUE(first.RunUntil(Known, 10));
  first.game.NewScene("Gameplay");
  Locating* again = first.Place<Locating>("Locating");
  first.Run(4);
  EXPECT_EQ(server.requests(), 1);
  again->GetCountryData();
  EXPECT_TRUE(first.RunUntil([&] { return server.requests() == 2; }, 10));
}

// The page holds the marker class three times, twice with a rating and last in a footer without
// one. The expected 4.4 shows that a later rating replaces an earlier one and that a piece without
// a rating does not clear it.
TEST(WebHelper, ReadsTheRatingOffThePageAndKeepsThePageInTheDataDir) {
  const std::string page = R"(<html><div class="TT9eCd" aria-label="Rated 4.6 out of five stars"></div>)"
                           R"(<div class="TT9eCd" aria-label="Rated 4.4 out of five stars"></div><footer class="TT9eCd">)";
  LoopbackServer server([&](const nettest::Request&) { return Answer(200, page); });
  Launch launch(server);
  WebHelper* web = launch.Place<WebHelper>("WebHelper");
  // Set after the component is added but before the first frame is played, so the request goes to
  // the loopback server.
  web->url = server.Url("/store/apps/details");
  ASSERT_TRUE(launch.RunUntil([&] { return !web->Rating.empty(); }, 10));
  EXPECT_EQ(web->Rating, "4.4") << "the last chunk with a rating wins";
  // Three occurrences of the marker class divide the page into four pieces, counting the text
  // before the first.
  EXPECT_EQ(web->lines.size(), 4u);
  std::ifstream kept(launch.game.dataDir() / WebHelper::kPageFile);
  // Compared as a whole string, so the kept file has to match the page byte for byte.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), page);
  EXPECT_FALSE(std::filesystem::exists("Assets/Resources/Temp/TempFile.txt"));
}

// The first key is plain text and appears in the query; the second contains '&', which would add a
// parameter of its own, and the expected path leaves it out entirely. In both cases no recent log
// line may contain the key, also not when the server answers with an error.
TEST(Locating, TheServiceKeyGoesWithTheRequestButNeverIntoTheLog) {
  for (const char* key : {"abc123XYZ", "a&fields=all"}) {
    SCOPED_TRACE(key);
    LoopbackServer server([](const nettest::Request&) { return Answer(500, "no"); });
    Launch launch(server);
    // Replaces the settings that Launch wrote. The temporary stream closes at the end of the
    // statement, so the file is complete before Locating is placed.
    std::ofstream(launch.game.dataDir() / "services.json")
        << nlohmann::json{{"countryHost", server.Url("")}, {"countryKey", key}}.dump();
    // Drops lines from earlier tests and from the scene's start, so that the search below covers
    // this lookup.
    engine::Log::ClearRecent();
    launch.Place<Locating>("Locating");
    launch.RunUntil([&] { return server.requests() >= 1; }, 10);
    ASSERT_EQ(server.requests(), 1);
    const bool plain = std::string(key).find('&') == std::string::npos;
    EXPECT_EQ(server.received()[0].path, plain ? "/json/?fields=country&key=abc123XYZ" : "/json/?fields=country");
    for (const std::string& line : engine::Log::Recent()) EXPECT_EQ(line.find(key), std::string::npos) << line;
  }
}

// Uses the WebHelper that the Gameplay scene itself contains, so the address has to come from
// ratingUrl in the settings. The file is therefore written before the scene is loaded.
TEST(WebHelper, ThePlaySceneReadsTheRatingOfTheConfiguredStorePage) {
  LoopbackServer server([](const nettest::Request&) {
    return Answer(200, R"(<div class="TT9eCd" aria-label="Rated 4.2 out of five stars"></div>)");
  });
  engine::testing::TestGame game;
  std::ofstream(game.dataDir() / "services.json") << nlohmann::json{{"ratingUrl", server.Url("/store")}}.dump();
  ASSERT_TRUE(game.LoadScene("Gameplay"));
  WebHelper* web = engine::FindObjectOfType<WebHelper>();
  ASSERT_NE(web, nullptr);
  // A real-time deadline, because the answer arrives in real time however fast the frames run.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (web->Rating.empty() && std::chrono::steady_clock::now() < until) {
    game.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(web->Rating, "4.2");
  EXPECT_EQ(server.requests(), 1);
}
