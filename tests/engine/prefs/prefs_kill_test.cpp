#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <thread>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/prefs/PrefsStore.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace engine {
namespace {

using test::LogCapture;
using test::TempDir;

std::string Key(int round, int i) { return fmt::format("r{}/k{}", round, i); }
std::string Last(int round) { return fmt::format("r{}/last", round); }

// Writes key i, then "last" = i, then reports i on `fd`, until killed.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& dir, int round, int fd) {
    auto s = PrefsStore::Open(dir);
    if (!s) _exit(2);
    for (int32_t i = 0; i < 1'000'000; ++i) {
        s->SetInt(Key(round, i), i + 1);
        s->SetInt(Last(round), i);
        if (write(fd, &i, sizeof i) != sizeof i) _exit(3);
    }
    _exit(4);
}

// Kill the writer at random moments, including while it opens or first creates the store; every write it
// reported done must be there on the next open, and nothing it had not started.
TEST(PrefsKill, EveryReportedWriteSurvivesSigkill) {
    TempDir dir;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 12000);

    constexpr int kRounds = 40;
    int totalReported = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            WriteUntilKilled(dir.Path(), round, fds[1]);
        }
        close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended early, status " << status;

        int reported = 0;
        for (int32_t i; read(fds[0], &i, sizeof i) == sizeof i; ++reported) ASSERT_EQ(i, reported);
        close(fds[0]);
        totalReported += reported;

        LogCapture log;
        auto s = PrefsStore::Open(dir.Path());
        ASSERT_TRUE(s) << log.Text();
        EXPECT_TRUE(s->MovedAsideTo().empty());
        EXPECT_EQ(log.Text(), "");
        for (int i = 0; i < reported; ++i) ASSERT_EQ(s->GetInt(Key(round, i)), i + 1) << "key " << i;
        // The write after the last report may or may not have landed; none after it can have started.
        EXPECT_FALSE(s->HasKey(Key(round, reported + 1)));
        if (reported > 0) {
            const int last = s->GetInt(Last(round), -1);
            EXPECT_TRUE(last == reported - 1 || last == reported) << last;
        }
    }
    // The kills must have hit mid-stream, not only during start-up.
    EXPECT_GT(totalReported, kRounds * 10);
}

}  // namespace
}  // namespace engine
