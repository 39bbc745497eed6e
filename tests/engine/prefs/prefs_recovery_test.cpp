/*
 * Checks what opening a store does when the files on disk are damaged, foreign or out of reach.
 * The first two tests plant bad bytes, open the store, and compare the moved-aside copy, the log
 * and the fresh store with what was planted. The last one runs the open in a forked child without
 * write access and gets the result back through a pipe. The good and nearly good inputs are made
 * by running a real store or SQLite in a scratch directory and reading the file back.
 */
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <optional>
#include <random>
#include <regex>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/prefs/PrefsStore.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;
using ::testing::HasSubstr;

// The standard fixes mt19937's output for a given seed, so a case gets the same bytes on each run.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>(rng());
    return out;
}

// A failed ASSERT returns from this helper only; the calling function carries on with the file as
// it is.
void Sql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The bytes of a real store holding enough entries to span many pages.
std::string RealStoreBytes(const char* extraSql = nullptr) {
    TempDir scratch;
    {
        // The inner scope closes the store before its file is altered or read. The 300 values of
        // 100 letters come to 30,000 bytes before keys and overhead.
        auto s = PrefsStore::Open(scratch.Path());
        for (int i = 0; i < 300; ++i) s->SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
    }
    if (extraSql) Sql(scratch.Path() / "prefs.db", extraSql);
    return ReadFile(scratch.Path() / "prefs.db");
}

std::string ForeignDatabaseBytes() {
    TempDir scratch;
    Sql(scratch.Path() / "other.db",
        "CREATE TABLE users (id INTEGER PRIMARY KEY, name TEXT); INSERT INTO users (name) VALUES ('ada')");
    return ReadFile(scratch.Path() / "other.db");
}

// An empty optional means the file is not created at all, while an empty string means it exists
// with zero bytes.
struct BadFiles {
    const char* name;
    std::optional<std::string> db;
    std::optional<std::string> wal;
};

// `bytes` is a copy, so one real store can serve several cases. `at` must lie inside it.
std::string WithByte(std::string bytes, size_t at, unsigned char value) {
    bytes[at] = char(value);
    return bytes;
}

std::vector<BadFiles> Cases() {
    const std::string real = RealStoreBytes();
    return {
        {"random bytes, with a -wal", RandomBytes(8192, 1), RandomBytes(4096, 2)},
        {"empty file", std::string(), std::nullopt},
        {"truncated store", real.substr(0, real.size() / 2), std::nullopt},
        {"store cut inside its header", real.substr(0, 60), std::nullopt},
        {"foreign SQLite database", ForeignDatabaseBytes(), std::nullopt},
        {"store of an unknown version", RealStoreBytes("PRAGMA user_version = 2"), std::nullopt},
        {"store with a foreign table layout",
         RealStoreBytes("DROP TABLE prefs; CREATE TABLE prefs (key TEXT PRIMARY KEY, value)"), std::nullopt},
        {"-wal without its database", std::nullopt, RandomBytes(4096, 3)},
        // Header fields SQLite reads as "open read-only" or "unsupported", not as damage.
        {"store whose header asks for a newer writer", WithByte(real, 18, 165), std::nullopt},
        {"store whose header asks for a newer reader", WithByte(real, 19, 3), std::nullopt},
    };
}

// Each case gets its own directory and is opened twice: the first open must move the bad files and
// start empty, the second must find the fresh store and stay quiet.
TEST(PrefsRecovery, BadFileIsMovedAsideAndAFreshStoreStarts) {
    for (const BadFiles& c : Cases()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path db = dir.Path() / "prefs.db";
        if (c.db) WriteFile(db, *c.db);
        if (c.wal) WriteFile(dir.Path() / "prefs.db-wal", *c.wal);

        LogCapture log;
        {
            auto s = PrefsStore::Open(dir.Path());
            ASSERT_TRUE(s) << log.Text();
            const fs::path moved = s->MovedAsideTo();
            ASSERT_FALSE(moved.empty());
            EXPECT_EQ(moved.parent_path(), dir.Path());
            // The name ends right after the time, because nothing in this new directory could have
            // taken it. A counter would fail the match.
            EXPECT_TRUE(std::regex_match(moved.filename().string(), std::regex(R"(prefs\.db\.corrupt-\d{8}-\d{6})")))
                << moved;
            if (c.db) {
                EXPECT_EQ(ReadFile(moved), *c.db);
            }
            // The -wal follows its database under the same new name, with "-wal" added at the end.
            // When only a -wal was planted, `moved` names a database that never existed.
            if (c.wal) {
                EXPECT_EQ(ReadFile(moved.string() + "-wal"), *c.wal);
            }

            const auto warnings = log.Lines("warning");
            ASSERT_EQ(warnings.size(), 1u) << log.Text();
            EXPECT_THAT(warnings[0], HasSubstr(db.string()));
            EXPECT_THAT(warnings[0], HasSubstr(moved.string()));
            EXPECT_TRUE(log.Lines("error").empty()) << log.Text();

            EXPECT_TRUE(s->Keys().empty());
            s->SetInt("fresh", 1);
        }
        auto s = PrefsStore::Open(dir.Path());
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->MovedAsideTo().empty());
        EXPECT_EQ(s->GetInt("fresh"), 1);
        // The same capture has been running since before the first open, so a count still at 1
        // shows that the second open added no warning.
        EXPECT_EQ(log.Lines("warning").size(), 1u) << log.Text();
    }
}

// Gives local time in the form the moved file's name uses: eight digits, a dash and six digits,
// which is 15 characters and a terminator in a 32-byte buffer.
std::string StampAt(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

TEST(PrefsRecovery, TakenNameGetsACounter) {
    TempDir dir;
    // Whichever second Open lands in, its plain name is already taken.
    const std::time_t now = std::time(nullptr);
    std::vector<fs::path> taken;
    // Covers the seconds now, now + 1 and now + 2. The "-1" expected below relies on Open taking
    // its stamp within that span.
    for (int i = 0; i < 3; ++i) {
        taken.push_back(dir.Path() / ("prefs.db.corrupt-" + StampAt(now + i)));
        WriteFile(taken.back(), "earlier");
    }
    WriteFile(dir.Path() / "prefs.db", "not a store");

    LogCapture log;
    auto s = PrefsStore::Open(dir.Path());
    ASSERT_TRUE(s);
    EXPECT_TRUE(std::regex_match(s->MovedAsideTo().filename().string(),
                                 std::regex(R"(prefs\.db\.corrupt-\d{8}-\d{6}-1)")))
        << s->MovedAsideTo();
    EXPECT_EQ(ReadFile(s->MovedAsideTo()), "not a store");
    // The files that held the names first must not have been overwritten by the move.
    for (const auto& p : taken) EXPECT_EQ(ReadFile(p), "earlier");
}

// The default value, not opened and with no log, is also what comes back when the pipe fails or
// the child sends nothing.
struct Outcome {
    bool opened = false;
    std::string log;
};

// Runs Open in a child that cannot write to directories it does not own (as root, by becoming nobody).
Outcome OpenUnprivileged(const fs::path& dataDir) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // The group has to change first: once the user is no longer root, the process may not
        // change its group.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        std::string out;
        {
            LogCapture log;
            // The first byte is the result and the rest is the log. "0error: prefs: x" is taken
            // apart below into opened = false and log "error: prefs: x".
            out = PrefsStore::Open(dataDir) ? "1" : "0";
            out += log.Text();
        }
        const ssize_t n = write(fds[1], out.data(), out.size());
        // _exit ends the child here, without running the exit handlers or the remaining tests it
        // inherited from the parent.
        _exit(n == static_cast<ssize_t>(out.size()) ? 0 : 3);
    }
    // The parent must drop its own write end, or the read loop would never see end of file.
    close(fds[1]);
    std::string got;
    char buf[4096];
    // Reads to the end before waiting; a child with more log than the pipe holds would otherwise
    // block in write while the parent blocked in waitpid.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    if (got.empty()) return {};
    return {got[0] == '1', got.substr(1)};
}

TEST(PrefsRecovery, NoStoreWhereNothingCanBeWritten) {
    enum Where { kBelowFile, kOnFile, kReadOnly };
    struct Place {
        const char* name;
        Where where;
        bool badFileInside;
        const char* expected;  // part of the logged reason
    };
    const Place places[] = {
        {"data dir below a file", kBelowFile, false, "Not a directory"},
        {"data dir is a file", kOnFile, false, "Not a directory"},
        {"read-only data dir", kReadOnly, false, "unable to open database file"},
        {"read-only data dir holding a bad file", kReadOnly, true, "Permission denied"},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        TempDir dir;
        // mkdtemp leaves the directory open to its owner alone. The child may run as another user,
        // and needs execute permission to reach the paths inside.
        fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        const fs::path file = dir.Path() / "file";
        WriteFile(file, "x");
        const fs::path readOnly = dir.Path() / "ro";
        fs::create_directory(readOnly);
        if (p.badFileInside) WriteFile(readOnly / "prefs.db", "not a store");
        // Write access goes last, after the bad file is in place. Read and execute stay, so the
        // child can look inside but cannot create or rename anything.
        fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);

        const fs::path dataDir = p.where == kBelowFile ? file / "sub" : p.where == kOnFile ? file : readOnly;
        const Outcome out = OpenUnprivileged(dataDir);
        EXPECT_FALSE(out.opened);
        EXPECT_THAT(out.log, HasSubstr("error: prefs:"));
        EXPECT_THAT(out.log, HasSubstr(dataDir.string()));
        EXPECT_THAT(out.log, HasSubstr(p.expected));
        if (p.badFileInside) {
            EXPECT_EQ(ReadFile(readOnly / "prefs.db"), "not a store");
        }
        // Counts the entries to show that the failed open left nothing behind: no new database, no
        // journal, no moved copy.
        EXPECT_EQ(std::distance(fs::directory_iterator(readOnly), fs::directory_iterator()), p.badFileInside ? 1 : 0);
    }
}

}  // namespace
}  // namespace engine
