/*
 * Checks that the store keeps typed values exactly, across restarts, overwrites, deletes and
 * failing writes, and that PlayerPrefs passes calls on to whichever store is set. Most tests write
 * in an inner scope, let the store close, and open the same directory again, so the second half
 * reads from disk and not from memory. Write and ExpectHolds carry the type along in a variant,
 * which lets one table drive the checks for ints, floats and text. Failing writes are brought
 * about by a file size limit or by a second SQLite connection holding a lock.
 */
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <limits>
#include <variant>

#include <gmock/gmock.h>
#include <sqlite3.h>
#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace engine {
namespace {

using test::LogCapture;
using test::TempDir;
using ::testing::HasSubstr;
using Value = std::variant<int, float, std::string>;

// Defaults no case writes, so a typed read that falls back is told apart from a stored value.
constexpr int kIntDefault = -777;
constexpr float kFloatDefault = -7.5f;
const std::string kTextDefault = "<default>";

// A variant holds one alternative at a time, so just one of these three setters runs.
void Write(PrefsStore& s, const std::string& key, const Value& v) {
    if (auto* i = std::get_if<int>(&v)) s.SetInt(key, *i);
    if (auto* f = std::get_if<float>(&v)) s.SetFloat(key, *f);
    if (auto* t = std::get_if<std::string>(&v)) s.SetString(key, *t);
}

// Comparing with == would fail for NaN, which never equals itself, and would let -0.0 pass as 0.0.
// The bytes tell both apart.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Reads `key` as all three types: the written type gives the value back bit for bit, the others their default.
void ExpectHolds(const PrefsStore& s, const std::string& key, const Value& v) {
    // The key is cut to 40 bytes so that the one of 10,000 does not flood a failure message.
    SCOPED_TRACE("key of " + std::to_string(key.size()) + " bytes: " + key.substr(0, 40));
    EXPECT_TRUE(s.HasKey(key));
    const int i = s.GetInt(key, kIntDefault);
    const float f = s.GetFloat(key, kFloatDefault);
    const std::string t = s.GetString(key, kTextDefault);
    // For a stored int 3, GetInt must give 3, GetFloat -7.5 and GetString "<default>": a value is
    // not converted to another type.
    EXPECT_EQ(i, std::holds_alternative<int>(v) ? std::get<int>(v) : kIntDefault);
    EXPECT_TRUE(SameBits(f, std::holds_alternative<float>(v) ? std::get<float>(v) : kFloatDefault)) << f;
    EXPECT_EQ(t, std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : kTextDefault);
}

struct Case {
    std::string key;
    Value value;
};

// Keys and values that tend to break storage: extremes, special floats, empty text, quotes, and
// bytes that are not UTF-8. "a" and "a\0b" are both keys, so code that stops at a zero byte would
// merge them. Those strings are built with an explicit length of 3, since the plain constructor
// would stop there too.
std::vector<Case> Cases() {
    return {
        {"Level", 3},
        {"IntMin", std::numeric_limits<int>::min()},
        {"IntMax", std::numeric_limits<int>::max()},
        {"Volume", 0.8f},
        {"NegZero", -0.0f},
        {"Inf", std::numeric_limits<float>::infinity()},
        {"NaN", std::numeric_limits<float>::quiet_NaN()},
        {"Tiny", std::numeric_limits<float>::denorm_min()},
        {"Name", std::string("Ada")},
        {"EmptyText", std::string()},
        {"TextWithNul", std::string("a\0b", 3)},
        {"BigText", std::string(1 << 20, 'x')},
        {"", 11},
        {"it's \"quoted\"'); DROP TABLE prefs;--", 12},
        {"ключ ✓ 日本語 🚗", std::string("ünïcödé ✓")},
        {std::string("a\0b", 3), 13},
        {"a", 14},
        {std::string(10000, 'k'), 15},
        {"\xff\xfe not utf-8", 16},
    };
}

TEST(PrefsStore, AbsentKeysReadAsDefaults) {
    TempDir dir;
    auto s = PrefsStore::Open(dir.Path());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Path(), dir.Path() / "prefs.db");
    EXPECT_TRUE(s->MovedAsideTo().empty());
    EXPECT_EQ(s->GetInt("x"), 0);
    EXPECT_EQ(s->GetFloat("x"), 0.0f);
    EXPECT_EQ(s->GetString("x"), "");
    EXPECT_EQ(s->GetInt("x", 5), 5);
    EXPECT_EQ(s->GetFloat("x", 2.5f), 2.5f);
    EXPECT_EQ(s->GetString("x", "d"), "d");
    EXPECT_FALSE(s->HasKey("x"));
    EXPECT_TRUE(s->Keys().empty());
}

TEST(PrefsStore, TypedValuesAndOddKeysSurviveRestart) {
    TempDir dir;
    const auto cases = Cases();
    std::vector<std::string> keys;
    for (const auto& c : cases) keys.push_back(c.key);
    // std::string compares bytes as unsigned values, so the empty key sorts first and the one
    // starting with 0xff last. Keys() must return this same order.
    std::sort(keys.begin(), keys.end());
    {
        auto s = PrefsStore::Open(dir.Path());
        ASSERT_TRUE(s);
        for (const auto& c : cases) Write(*s, c.key, c.value);
        // Reading starts only after the last write, so a key that overwrote another one shows up.
        for (const auto& c : cases) ExpectHolds(*s, c.key, c.value);
        EXPECT_EQ(s->Keys(), keys);
    }
    // Starts after the first store has closed, so the empty log expected below speaks for the
    // reopen and the reads.
    LogCapture log;
    auto s = PrefsStore::Open(dir.Path());
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->MovedAsideTo().empty());
    for (const auto& c : cases) ExpectHolds(*s, c.key, c.value);
    EXPECT_EQ(s->Keys(), keys);
    EXPECT_EQ(log.Text(), "");
}

TEST(PrefsStore, OverwriteWithAnotherTypeReplacesTheValue) {
    TempDir dir;
    // Neighbours differ in type, except for -0.0 and 0.0, which differ only in the sign bit and so
    // catch a store that skips writes it takes for equal.
    const std::vector<Value> sequence = {5, std::string("five"), 5.5f, 6, -0.0f, 0.0f, std::string("")};
    for (size_t i = 0; i < sequence.size(); ++i) {
        {
            auto s = PrefsStore::Open(dir.Path());
            ASSERT_TRUE(s);
            Write(*s, "k", sequence[i]);
            ExpectHolds(*s, "k", sequence[i]);
        }
        auto s = PrefsStore::Open(dir.Path());
        ASSERT_TRUE(s);
        SCOPED_TRACE("after restart, step " + std::to_string(i));
        ExpectHolds(*s, "k", sequence[i]);
        // A single key shows that the new type replaced the old entry and did not join it.
        EXPECT_EQ(s->Keys(), std::vector<std::string>{"k"});
    }
}

TEST(PrefsStore, DeleteKeyRemovesDurably) {
    TempDir dir;
    {
        auto s = PrefsStore::Open(dir.Path());
        ASSERT_TRUE(s);
        s->SetInt("gone", 1);
        s->SetString("kept", "yes");
        s->SetFloat("back", 1.5f);
        s->DeleteKey("gone");
        // Deleting a key that was never set must do no harm to the others.
        s->DeleteKey("never-there");
        s->DeleteKey("back");
        // The key was a float before its delete. After the restart it must read as an int only.
        s->SetInt("back", 2);
        EXPECT_FALSE(s->HasKey("gone"));
        EXPECT_EQ(s->GetInt("gone", 9), 9);
    }
    auto s = PrefsStore::Open(dir.Path());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Keys(), (std::vector<std::string>{"back", "kept"}));
    ExpectHolds(*s, "back", 2);
    ExpectHolds(*s, "kept", std::string("yes"));
}

// A file size limit of zero makes every write to the store fail the way a full disk does.
class NoFileWrites {
public:
    NoFileWrites() {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
        // ignored, the write returns an error instead.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = m_saved;
        // Only the soft limit drops. The hard limit stays, so the destructor can raise the soft
        // one again without privileges.
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoFileWrites() {
        // The limit goes back before the handler, so the default action is never in force while
        // the limit is zero. Both apply to the whole process, which is why the tests keep these
        // objects in short scopes.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

TEST(PrefsStore, AFailedWriteIsToldOnceKeptForTheRunAndLandsWithTheNextWrite) {
    TempDir dir;
    {
        auto s = PrefsStore::Open(dir.Path());
        ASSERT_TRUE(s);
        s->SetInt("saved", 1);
        LogCapture log;
        {
            NoFileWrites full;
            s->SetInt("lost", 2);
            s->SetInt("retried", 3);
            EXPECT_EQ(s->Pending(), 2u);
        }
        // Neither value has reached the file yet, but reads in this run must already return them.
        ExpectHolds(*s, "lost", 2);
        ExpectHolds(*s, "retried", 3);
        const auto errors = log.Lines("error");
        // Two failed writes give three lines: the general notice comes first, followed by the one
        // that names 'lost', the file and SQLite's reason.
        ASSERT_EQ(errors.size(), 3u) << log.Text();
        EXPECT_THAT(errors[0], HasSubstr("progress cannot be saved"));
        EXPECT_THAT(errors[1], HasSubstr("'lost'"));
        EXPECT_THAT(errors[1], HasSubstr(s->Path().string()));
        EXPECT_THAT(errors[1], HasSubstr("disk I/O error"));

        // The next write that reaches the file takes the pending ones with it.
        s->SetInt("after", 4);
        EXPECT_EQ(s->Pending(), 0u);
        EXPECT_EQ(log.Lines("error").size(), 3u) << log.Text();
    }
    auto s = PrefsStore::Open(dir.Path());
    ASSERT_TRUE(s);
    // "lost" and "retried" were never set again, so they can only have come from the pending
    // changes.
    EXPECT_EQ(s->Keys(), (std::vector<std::string>{"after", "lost", "retried", "saved"}));
}

TEST(PrefsStore, PendingChangesLandOnTheTimerOrAtCloseAndAFailedDeleteDoesNotComeBack) {
    TempDir dir;
    {
        auto s = PrefsStore::Open(dir.Path());
        ASSERT_TRUE(s);
        s->SetInt("gone", 1);
        s->SetInt("kept", 1);
        {
            NoFileWrites full;
            s->DeleteKey("gone");
            s->SetInt("kept", 2);
            // This attempt fails and starts the wait. Half a second later, at 10.5, is too early
            // for another, while 11.0 is exactly one second on and already counts.
            s->Tick(10.0);
            EXPECT_EQ(s->Pending(), 2u) << "still failing";
        }
        s->Tick(10.5);
        EXPECT_EQ(s->Pending(), 2u) << "not before a second has passed";
        s->Tick(11.0);
        EXPECT_EQ(s->Pending(), 0u);
        {
            // `full` ends with this block, before the store closes, so the attempt made at close
            // can succeed.
            NoFileWrites full;
            s->SetInt("atClose", 3);
        }
    }  // closing tries once more
    auto s = PrefsStore::Open(dir.Path());
    ASSERT_TRUE(s);
    // The row was still in the file when the delete failed, so it would be back here had the
    // pending delete been forgotten.
    EXPECT_FALSE(s->HasKey("gone"));
    EXPECT_EQ(s->GetInt("kept"), 2);
    EXPECT_EQ(s->GetInt("atClose"), 3);
}

TEST(PrefsStore, AStoreLockedByAnotherProgramGetsItsWriteWhenTheLockGoes) {
    TempDir dir;
    auto s = PrefsStore::Open(dir.Path());
    ASSERT_TRUE(s);
    s->SetInt("first", 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir.Path() / "prefs.db").c_str(), &other), SQLITE_OK);
    // The exclusive transaction keeps other connections from writing until the COMMIT below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    s->SetInt("level", 7);  // waits out the busy time, then keeps the value pending
    EXPECT_EQ(s->GetInt("level"), 7);
    EXPECT_EQ(s->Pending(), 1u);
    // RetryPending returns how many changes are still waiting: 1 while the lock is held, 0 once it
    // is gone.
    EXPECT_EQ(s->RetryPending(), 1u);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(s->RetryPending(), 0u);
    // Closes the first store before the second opens, so the value has to come from the file.
    s.reset();
    auto again = PrefsStore::Open(dir.Path());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetInt("level"), 7);
}

TEST(PlayerPrefs, ActsOnTheCurrentStoreAndDefaultsWithoutOne) {
    TempDir dir;
    auto s = PrefsStore::Open(dir.Path());
    ASSERT_TRUE(s);
    LogCapture log;

    PlayerPrefs::SetStore(nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt("a", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetString("a"), "");
    // Neither of these writes has a store to go to; together they may log only one error.
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("b", "x");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(log.Lines("error").size(), 1u) << log.Text();

    // PlayerPrefs gets a bare pointer and the test keeps ownership, so the store has to be unset
    // before `s` is destroyed. The SetStore(nullptr) further down does that.
    PlayerPrefs::SetStore(s.get());
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetFloat("f", 0.25f);
    PlayerPrefs::SetString("t", "x");
    PlayerPrefs::DeleteKey("t");
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 0.25f);
    // "f" holds a float, so reading it as text gives the default, just as on the store itself.
    EXPECT_EQ(PlayerPrefs::GetString("f", "typed"), "typed");
    EXPECT_EQ(s->Keys(), (std::vector<std::string>{"a", "f"}));

    // Each stretch without a store reports once.
    PlayerPrefs::SetStore(nullptr);
    PlayerPrefs::SetInt("a", 2);
    PlayerPrefs::SetInt("a", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 0);
    // The count covers the whole test: one error from the stretch before the store was set and one
    // from this stretch.
    EXPECT_EQ(log.Lines("error").size(), 2u) << log.Text();
    // The writes of 2 and 3 were dropped, not held back for the store that had been set earlier.
    EXPECT_EQ(s->GetInt("a"), 1);
}

}  // namespace
}  // namespace engine
