// Killing the game in the middle of a level loses nothing but that level: a child process wins a level, builds a
// car on the next and drives, is killed, and a second process starts the game again on the same data.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <sstream>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "game/core/CarManager.h"
#include "game/flow/LevelManager2.h"
#include "game/ui/UIManager.h"
#include "tests/game/flow/FlowGame.h"

namespace flowtest {
namespace {

namespace fs = std::filesystem;

/// Runs `body` in a child process that reports "key=value" lines on a pipe; returns the child's id and the pipe.
std::pair<pid_t, int> Spawn(const std::function<void(FILE*)>& body) {
  int fds[2];
  if (pipe(fds) != 0) return {-1, -1};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    FILE* out = fdopen(fds[1], "w");
    setvbuf(out, nullptr, _IONBF, 0);
    body(out);
    _exit(0);
  }
  close(fds[1]);
  return {pid, fds[0]};
}

/// Reads "key=value" lines until `until` is seen, the pipe closes or `seconds` pass.
std::map<std::string, std::string> Read(int fd, const std::string& until, double seconds) {
  std::map<std::string, std::string> got;
  std::string buffer;
  for (int waited = 0; waited < int(seconds * 10);) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) == 0) {
      ++waited;
      continue;
    }
    char chunk[256];
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n <= 0) break;
    buffer.append(chunk, size_t(n));
    for (size_t eol; (eol = buffer.find('\n')) != std::string::npos; buffer.erase(0, eol + 1)) {
      const std::string line = buffer.substr(0, eol);
      const size_t eq = line.find('=');
      got[line.substr(0, eq)] = eq == std::string::npos ? "" : line.substr(eq + 1);
    }
    if (got.count(until)) break;
  }
  return got;
}

void Report(FILE* out, const char* key, long value) { std::fprintf(out, "%s=%ld\n", key, value); }

/// SQLite's own check of the store file: "ok" when it is sound.
std::string IntegrityCheck(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return result;
}

TEST(Relaunch, AKillInTheMiddleOfALevelLosesOnlyThatLevel) {
  std::random_device rd;
  const fs::path data = fs::temp_directory_path() / ("gapcar-relaunch-" + std::to_string(rd()));
  fs::create_directories(data);
  {
    // The first level was won in an earlier session, with some coins from before.
    auto store = engine::PrefsStore::Open(data);
    ASSERT_NE(store, nullptr);
    store->SetInt("LevelID", 1);
    store->SetInt("LevelNum", 1);
    store->SetInt("PlayerCash", 400);
  }

  // First process: completes level 2, builds a car on level 3 and drives; killed while the Go control is held.
  auto [player, fromPlayer] = Spawn([&](FILE* out) {
    FlowGame f(WithData(data));
    f.Launch();
    f.hud().LevelCompletePanelEnabler();
    f.game.Frames(2);
    f.Tap("NextButton", 0);
    if (!f.UntilReloaded(4.5, 3)) return;
    f.AddPlatform();
    f.AddTyre();
    f.AddTyre();
    Report(out, "tyresOnCar", long(f.hub().ActiveTyres.size()));
    f.finger.Down(f.game.Find("GoButton"));
    f.game.Seconds(0.5);
    Report(out, "savedTyres", engine::PlayerPrefs::GetInt("ActiveTyresCount"));
    std::fprintf(out, "ready=1\n");
    for (;;) pause();
  });
  ASSERT_GT(player, 0);
  const auto before = Read(fromPlayer, "ready", 60);
  ASSERT_TRUE(before.count("ready")) << "the first process did not reach the drive";
  kill(player, SIGKILL);
  int status = 0;
  waitpid(player, &status, 0);
  close(fromPlayer);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(before.at("tyresOnCar"), "2");
  EXPECT_EQ(before.at("savedTyres"), "2") << "the drive saved the build";

  // The store the kill left is sound, and it already holds the level won before the kill.
  EXPECT_EQ(IntegrityCheck(data / engine::PrefsStore::kFileName), "ok");
  {
    std::unique_ptr<engine::PrefsStore> killed = engine::PrefsStore::Open(data);
    ASSERT_NE(killed, nullptr);
    EXPECT_EQ(killed->GetInt("LevelID"), 2);
    EXPECT_EQ(killed->GetInt("PlayerCash"), 600);
    EXPECT_EQ(killed->GetInt("ActiveTyresCount"), 2) << "the half-built car is in the store until the next start";
  }

  // Second process: the game starts again on the same data.
  auto [again, fromAgain] = Spawn([&](FILE* out) {
    FlowGame f(WithData(data));
    f.Launch(5.5);
    const LevelManager2* lm2 = engine::FindObjectOfType<LevelManager2>();
    std::fprintf(out, "template=%s\n", lm2 && lm2->currentLevel ? lm2->currentLevel->name().c_str() : "");
    Report(out, "tyresOnCar", long(f.hub().ActiveTyres.size()));
    Report(out, "platformsOnCar", long(f.hub().ActivePlatforms.size()));
    Report(out, "weightsOnCar", long(f.hub().ActiveWeights.size()));
    std::fprintf(out, "done=1\n");
  });
  ASSERT_GT(again, 0);
  const auto after = Read(fromAgain, "done", 60);
  waitpid(again, &status, 0);
  close(fromAgain);
  ASSERT_TRUE(after.count("done")) << "the second process did not start the level";
  EXPECT_EQ(after.at("template"), "Level_3") << "the level in progress starts again";
  EXPECT_EQ(after.at("tyresOnCar"), "0") << "with an empty car";
  EXPECT_EQ(after.at("platformsOnCar"), "0");
  EXPECT_EQ(after.at("weightsOnCar"), "0");

  std::unique_ptr<engine::PrefsStore> store = engine::PrefsStore::Open(data);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("LevelID"), 2);
  EXPECT_EQ(store->GetInt("LevelNum"), 2);
  EXPECT_EQ(store->GetInt("PlayerCash"), 600);
  EXPECT_EQ(store->GetInt("tyre1"), 2);
  EXPECT_EQ(store->GetInt("body2"), 1);
  EXPECT_FALSE(store->HasKey("ActiveTyresCount"));
  EXPECT_EQ(store->GetInt("CameraZoom"), 0);
  store.reset();
  for (const auto& e : fs::directory_iterator(data))
    EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << "no store was set aside: " << e.path();
  std::error_code ec;
  fs::remove_all(data, ec);
}

}  // namespace
}  // namespace flowtest
