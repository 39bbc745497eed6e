#include "engine/prefs/PrefsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>

#include <spdlog/spdlog.h>
#include <sqlite3.h>

namespace fs = std::filesystem;

namespace engine {

namespace {

// Marks the file as ours ("GPCR"), so a foreign SQLite database is told apart from an old store.
constexpr int kApplicationId = 0x47504352;
constexpr int kSchemaVersion = 1;

enum ValueType : int { kTypeInt = 1, kTypeFloat = 2, kTypeText = 3 };

// A lookup by key is the only access, so the key is the table itself.
constexpr const char* kCreateSql =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";

constexpr int kLoggedWriteFailures = 10;
constexpr int kBusyTimeoutMs = 1000;

// Companion files SQLite keeps next to a database; they belong to it wherever it goes.
constexpr std::string_view kCompanions[] = {"-wal", "-shm", "-journal"};

bool IsBadContent(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += std::string(suffix);
    return out;
}

// Keys are arbitrary bytes; a log line gets a readable, bounded form.
std::string Printable(std::string_view key) {
    constexpr size_t kMax = 80;
    std::string out;
    for (size_t i = 0; i < key.size() && i < kMax; ++i) {
        const auto c = static_cast<unsigned char>(key[i]);
        if (c < 0x20 || c == 0x7f) {
            out += fmt::format("\\x{:02x}", c);
        } else {
            out += static_cast<char>(c);
        }
    }
    if (key.size() > kMax) out += fmt::format("... ({} bytes)", key.size());
    return out;
}

// sqlite3_bind_text reads a null pointer as SQL NULL, which an empty string_view may carry.
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    return sqlite3_bind_text64(stmt, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

std::string ErrorText(sqlite3* db) {
    std::string msg = sqlite3_errmsg(db);
    // The system error is only the cause when the failure came from the file system.
    const int primary = sqlite3_errcode(db);
    const bool fromSystem = primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL ||
                            primary == SQLITE_READONLY || primary == SQLITE_PERM;
    if (const int err = sqlite3_system_errno(db); fromSystem && err != 0) {
        msg += fmt::format(" ({})", std::strerror(err));
    }
    return msg;
}

// Runs `sql`, calling `row` for each result row; returns the SQLite result code.
template <class RowFn>
int Query(sqlite3* db, const char* sql, RowFn&& row) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) row(stmt);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

std::string ColumnText(sqlite3_stmt* stmt, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, col))) : std::string();
}

bool SameValue(const std::variant<int, float, std::string>& a, const std::variant<int, float, std::string>& b) {
    if (a.index() != b.index()) return false;
    // Bitwise for floats: -0 must replace 0, and a NaN equals itself.
    if (const float* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof(float)) == 0;
    }
    return a == b;
}

// A rename only becomes durable against power loss once its directory is synced.
void SyncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

bool AnyExists(const fs::path& p) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(p, ec))) return true;
    for (std::string_view s : kCompanions) {
        if (fs::exists(fs::symlink_status(WithSuffix(p, s), ec))) return true;
    }
    return false;
}

// Renames `path` and its companion files (whichever exist) to a free `.corrupt-<time>[-N]` name next to it.
fs::path MoveAside(const fs::path& path, std::string& error) {
    const std::string base = path.string() + ".corrupt-" + TimeStamp();
    fs::path target = base;
    for (int n = 1; AnyExists(target); ++n) target = base + "-" + std::to_string(n);

    std::error_code ec;
    if (fs::exists(fs::symlink_status(path, ec))) {
        fs::rename(path, target, ec);
        if (ec) {
            error = fmt::format("cannot rename it to {}: {}", target.string(), ec.message());
            return {};
        }
    }
    for (std::string_view s : kCompanions) {
        const fs::path from = WithSuffix(path, s);
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        // A stale -wal left behind would be replayed into the fresh store, so this must not fail quietly.
        fs::rename(from, WithSuffix(target, s), ec);
        if (ec) {
            error = fmt::format("moved it to {} but cannot move {}: {}", target.string(), from.string(), ec.message());
            return {};
        }
    }
    SyncDirectory(path.parent_path());
    return target;
}

// Builds an empty store under a temporary name and renames it into place, so `path` never exists half-made
// (a process killed during creation would otherwise leave a file the next start takes for damaged).
bool CreateFresh(const fs::path& path, std::string& error) {
    const fs::path tmp = WithSuffix(path, ".new");
    std::error_code ec;
    fs::remove(tmp, ec);
    for (std::string_view s : kCompanions) fs::remove(WithSuffix(tmp, s), ec);

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    const std::string schema = fmt::format("BEGIN; {}; PRAGMA application_id = {}; PRAGMA user_version = {}; COMMIT",
                                           kCreateSql, kApplicationId, kSchemaVersion);
    if (rc == SQLITE_OK) rc = Exec(db, schema.c_str());
    if (rc != SQLITE_OK) {
        error = db ? ErrorText(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        fs::remove(tmp, ec);
        return false;
    }
    sqlite3_close_v2(db);

    fs::rename(tmp, path, ec);
    if (ec) {
        error = fmt::format("cannot rename {} into place: {}", tmp.string(), ec.message());
        fs::remove(tmp, ec);
        return false;
    }
    SyncDirectory(path.parent_path());
    return true;
}

}  // namespace

struct PrefsStore::Attempt {
    enum Outcome { kOpened, kBadFile, kFailed };
    Outcome outcome = kFailed;
    std::string reason;
    std::unique_ptr<PrefsStore> store;
};

PrefsStore::Attempt PrefsStore::OpenFile(const fs::path& path) {
    Attempt result;
    auto store = std::unique_ptr<PrefsStore>(new PrefsStore());
    store->m_path = path;

    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        result.outcome = Attempt::kBadFile;
        result.reason = "not a regular file";
        return result;
    }

    // SQLite's own header fields that it takes as "open read-only" or "unsupported format" rather than as
    // damage: for a store we wrote they are never anything but these, so anything else is a foreign file.
    {
        std::ifstream in(path, std::ios::binary);
        unsigned char header[100] = {};
        in.read(reinterpret_cast<char*>(header), sizeof header);
        if (in.gcount() == sizeof header && std::memcmp(header, "SQLite format 3", 16) == 0) {
            const bool versions = (header[18] == 1 || header[18] == 2) && (header[19] == 1 || header[19] == 2);
            if (!versions || header[20] > 64 || header[21] != 64 || header[22] != 32 || header[23] != 32) {
                result.outcome = Attempt::kBadFile;
                result.reason = "unsupported file format";
                return result;
            }
        }
    }

    // No CREATE flag: the file exists, and a missing one must not be made here behind the caller's back.
    int rc = sqlite3_open_v2(path.c_str(), &store->m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3* db = store->m_db;
    auto fail = [&](int code) {
        result.reason = db ? ErrorText(db) : sqlite3_errstr(code);
        // A header SQLite cannot use is the file's content, not a passing failure.
        const bool unusable = (code & 0xff) == SQLITE_ERROR && result.reason.find("unsupported file format") != std::string::npos;
        result.outcome = IsBadContent(code) || unusable ? Attempt::kBadFile : Attempt::kFailed;
        return std::move(result);
    };
    auto bad = [&](std::string reason) {
        result.outcome = Attempt::kBadFile;
        result.reason = std::move(reason);
        return std::move(result);
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Until the file is known to be ours, closing must not fold a -wal into it: a bad file is kept as found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    int appId = 0;
    if ((rc = Query(db, "PRAGMA application_id", [&](sqlite3_stmt* s) { appId = sqlite3_column_int(s, 0); })))
        return fail(rc);
    if (appId != kApplicationId) return bad(fmt::format("not a gapcar store: application id {:#x}", appId));

    int version = 0;
    if ((rc = Query(db, "PRAGMA user_version", [&](sqlite3_stmt* s) { version = sqlite3_column_int(s, 0); })))
        return fail(rc);
    if (version != kSchemaVersion) return bad(fmt::format("unknown store version {}", version));

    std::vector<std::string> columns;
    rc = Query(db, "PRAGMA table_info(prefs)", [&](sqlite3_stmt* s) {
        columns.push_back(fmt::format("{} {} {}", ColumnText(s, 1), ColumnText(s, 2), sqlite3_column_int(s, 5)));
    });
    if (rc) return fail(rc);
    const std::vector<std::string> expected = {"key TEXT 1", "type INTEGER 0", "value  0"};
    if (columns != expected) return bad("table prefs is missing or has other columns");

    std::string check;
    if ((rc = Query(db, "PRAGMA quick_check(1)", [&](sqlite3_stmt* s) { check = ColumnText(s, 0); })))
        return fail(rc);
    if (check != "ok") return bad("damaged: " + check);

    int skipped = 0;
    rc = Query(db, "SELECT key, type, value FROM prefs", [&](sqlite3_stmt* s) {
        const int storage = sqlite3_column_type(s, 2);
        Value value;
        switch (sqlite3_column_int(s, 1)) {
            case kTypeInt: {
                const sqlite3_int64 i = sqlite3_column_int64(s, 2);
                if (storage != SQLITE_INTEGER || i < std::numeric_limits<int>::min() ||
                    i > std::numeric_limits<int>::max()) {
                    ++skipped;
                    return;
                }
                value = static_cast<int>(i);
                break;
            }
            case kTypeFloat:
                // SQLite stores a NaN as NULL.
                if (storage == SQLITE_NULL) {
                    value = std::numeric_limits<float>::quiet_NaN();
                } else if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) {
                    value = static_cast<float>(sqlite3_column_double(s, 2));
                } else {
                    ++skipped;
                    return;
                }
                break;
            case kTypeText:
                if (storage != SQLITE_TEXT) {
                    ++skipped;
                    return;
                }
                value = ColumnText(s, 2);
                break;
            default:
                ++skipped;
                return;
        }
        store->m_cache.insert_or_assign(ColumnText(s, 0), Entry{std::move(value), true});
    });
    if (rc) return fail(rc);
    if (skipped > 0) {
        spdlog::warn("prefs: {}: ignored {} entries of unknown type or out of range", path.string(), skipped);
    }

    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // WAL with synchronous=NORMAL: a commit is a write() into the -wal file, with no fsync. Once write() returns
    // the data is in the kernel's page cache, which outlives the process, so a Set survives the game being killed
    // at any moment. Only a power loss or OS crash can drop the last commits, and even then the file stays
    // consistent, because the WAL is synced before each checkpoint copies it into the database.
    std::string mode;
    if ((rc = Query(db, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* s) { mode = ColumnText(s, 0); })))
        return fail(rc);
    if (mode != "wal") spdlog::warn("prefs: {}: cannot use WAL mode (journal mode is {})", path.string(), mode);
    if ((rc = Exec(db, "PRAGMA synchronous=NORMAL"))) return fail(rc);

    rc = sqlite3_prepare_v3(db,
                            "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                            "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                            -1, SQLITE_PREPARE_PERSISTENT, &store->m_upsert, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v3(db, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                                &store->m_delete, nullptr);
    }
    if (rc) return fail(rc);

    if (sqlite3_db_readonly(db, "main") == 1) {
        spdlog::warn("prefs: {} is read-only; changes will last only until the game quits", path.string());
    }
    result.outcome = Attempt::kOpened;
    result.store = std::move(store);
    return result;
}

std::unique_ptr<PrefsStore> PrefsStore::Open(const fs::path& dataDirGiven) {
    std::error_code ec;
    // Absolute, so that SQLite (built with URI names on) never reads a name as a "file:" URI.
    const fs::path dataDir = fs::absolute(dataDirGiven, ec);
    if (!ec) fs::create_directories(dataDir, ec);
    if (ec || !fs::is_directory(dataDir)) {
        spdlog::error("prefs: cannot create data directory '{}': {}", dataDirGiven.string(),
                      ec ? ec.message() : "a file of that name is in the way");
        return nullptr;
    }
    const fs::path path = dataDir / kFileName;

    fs::path movedTo;
    if (!fs::exists(fs::symlink_status(path, ec)) && AnyExists(path)) {
        // A -wal without its database (say, from a move cut short) would be replayed into the fresh store.
        std::string error;
        const fs::path orphans = MoveAside(path, error);
        if (orphans.empty()) {
            spdlog::error("prefs: {} is missing but its companion files are left and {}", path.string(), error);
            return nullptr;
        }
        spdlog::warn("prefs: {} is missing but its companion files are left; moved them to {} (same suffixes)",
                     path.string(), orphans.string());
        movedTo = orphans;
    } else if (fs::exists(fs::symlink_status(path, ec))) {
        Attempt attempt = OpenFile(path);
        if (attempt.outcome == Attempt::kOpened) return std::move(attempt.store);
        if (attempt.outcome == Attempt::kFailed) {
            spdlog::error("prefs: cannot open {}: {}", path.string(), attempt.reason);
            return nullptr;
        }
        attempt.store.reset();  // closes the bad file before it is renamed
        std::string error;
        movedTo = MoveAside(path, error);
        if (movedTo.empty()) {
            spdlog::error("prefs: {} is not a valid store ({}) and {}", path.string(), attempt.reason, error);
            return nullptr;
        }
        spdlog::warn("prefs: {} is not a valid store ({}); moved it to {} and started a fresh store", path.string(),
                     attempt.reason, movedTo.string());
    }

    std::string error;
    if (!CreateFresh(path, error)) {
        spdlog::error("prefs: cannot create store {}: {}", path.string(), error);
        return nullptr;
    }
    Attempt attempt = OpenFile(path);
    if (attempt.outcome != Attempt::kOpened) {
        spdlog::error("prefs: cannot open new store {}: {}", path.string(), attempt.reason);
        return nullptr;
    }
    attempt.store->m_movedAsideTo = movedTo;
    return std::move(attempt.store);
}

PrefsStore::~PrefsStore() {
    {
        std::lock_guard lock(m_mutex);
        RetryPendingLocked();  // a last try, waiting on a lock as a write does
        if (m_pendingWrites + m_pendingDeletes.size() > 0)
            spdlog::error("prefs: {} changes could not be saved to {}", m_pendingWrites + m_pendingDeletes.size(),
                          m_path.string());
    }
    sqlite3_finalize(m_upsert);
    sqlite3_finalize(m_delete);
    sqlite3_close_v2(m_db);
}

template <class T>
T PrefsStore::Get(std::string_view key, T def) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_cache.find(key);
    if (it == m_cache.end()) return def;
    const T* v = std::get_if<T>(&it->second.value);
    return v ? *v : def;
}

int PrefsStore::GetInt(std::string_view key, int def) const { return Get<int>(key, def); }

float PrefsStore::GetFloat(std::string_view key, float def) const { return Get<float>(key, def); }

std::string PrefsStore::GetString(std::string_view key, std::string_view def) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_cache.find(key);
    if (it != m_cache.end()) {
        if (const auto* v = std::get_if<std::string>(&it->second.value)) return *v;
    }
    return std::string(def);
}

void PrefsStore::SetInt(std::string_view key, int v) { Set(key, v); }

void PrefsStore::SetFloat(std::string_view key, float v) { Set(key, v); }

void PrefsStore::SetString(std::string_view key, std::string_view v) { Set(key, std::string(v)); }

void PrefsStore::Set(std::string_view key, Value v) {
    std::lock_guard lock(m_mutex);
    auto it = m_cache.find(key);
    if (it != m_cache.end() && it->second.persisted && SameValue(it->second.value, v)) return;
    // The write covers a pending delete of the key.
    std::erase_if(m_pendingDeletes, [&](const std::string& k) { return k == key; });
    // A failed write still updates the cache: the running game sees what it set, and the write stays pending
    // until it reaches the file. The alternative, reading back an old value, would break game logic that just
    // made a decision based on it.
    const bool persisted = Write(key, v);
    if (it == m_cache.end()) {
        m_cache.emplace(std::string(key), Entry{std::move(v), persisted});
        if (!persisted) ++m_pendingWrites;
    } else {
        if (!it->second.persisted) --m_pendingWrites;
        it->second = Entry{std::move(v), persisted};
        if (!persisted) ++m_pendingWrites;
    }
    if (persisted) RetryPendingLocked();
}

void PrefsStore::RetryPendingLocked() {
    if (m_pendingWrites == 0 && m_pendingDeletes.empty()) return;
    for (auto& [key, entry] : m_cache)
        if (!entry.persisted && Write(key, entry.value)) {
            entry.persisted = true;
            --m_pendingWrites;
        }
    std::erase_if(m_pendingDeletes, [&](const std::string& k) { return Remove(k); });
    if (m_pendingWrites == 0 && m_pendingDeletes.empty()) {
        spdlog::info("prefs: every pending change has reached {}", m_path.string());
        m_toldUnsaved = false;
    }
}

size_t PrefsStore::RetryPending() {
    std::lock_guard lock(m_mutex);
    // A retry from the frame loop must not stall a frame on another process's lock.
    sqlite3_busy_timeout(m_db, 0);
    RetryPendingLocked();
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    return m_pendingWrites + m_pendingDeletes.size();
}

void PrefsStore::Tick(double now) {
    {
        std::lock_guard lock(m_mutex);
        if (m_pendingWrites == 0 && m_pendingDeletes.empty()) return;
        if (now - m_lastRetry < 1.0) return;
        m_lastRetry = now;
    }
    RetryPending();
}

size_t PrefsStore::Pending() const {
    std::lock_guard lock(m_mutex);
    return m_pendingWrites + m_pendingDeletes.size();
}

bool PrefsStore::Write(std::string_view key, const Value& v) {
    sqlite3_stmt* s = m_upsert;
    BindText(s, 1, key);
    if (const int* i = std::get_if<int>(&v)) {
        sqlite3_bind_int(s, 2, kTypeInt);
        sqlite3_bind_int(s, 3, *i);
    } else if (const float* f = std::get_if<float>(&v)) {
        sqlite3_bind_int(s, 2, kTypeFloat);
        sqlite3_bind_double(s, 3, static_cast<double>(*f));
    } else {
        sqlite3_bind_int(s, 2, kTypeText);
        BindText(s, 3, std::get<std::string>(v));
    }
    const int rc = sqlite3_step(s);
    ReportWrite("save", key, rc);
    sqlite3_reset(s);
    return rc == SQLITE_DONE;
}

void PrefsStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(m_mutex);
    const auto it = m_cache.find(key);
    if (it == m_cache.end()) return;
    if (!it->second.persisted) --m_pendingWrites;
    m_cache.erase(it);
    if (Remove(key)) {
        RetryPendingLocked();
    } else {
        m_pendingDeletes.emplace_back(key);
    }
}

bool PrefsStore::Remove(std::string_view key) {
    BindText(m_delete, 1, key);
    const int rc = sqlite3_step(m_delete);
    ReportWrite("delete", key, rc);
    sqlite3_reset(m_delete);
    return rc == SQLITE_DONE;
}

void PrefsStore::ReportWrite(std::string_view what, std::string_view key, int rc) {
    if (rc == SQLITE_DONE) {
        if (m_failedWrites > kLoggedWriteFailures) spdlog::info("prefs: writes to {} succeed again", m_path.string());
        m_failedWrites = 0;
        return;
    }
    ++m_failedWrites;
    if (!m_toldUnsaved) {
        m_toldUnsaved = true;
        spdlog::error("prefs: progress cannot be saved to {} right now; the game keeps it and tries again",
                      m_path.string());
    }
    if (m_failedWrites <= kLoggedWriteFailures) {
        spdlog::error("prefs: cannot {} '{}' in {}: {}", what, Printable(key), m_path.string(), ErrorText(m_db));
    }
    if (m_failedWrites == kLoggedWriteFailures) {
        spdlog::error("prefs: further write errors on {} are not logged until a write succeeds", m_path.string());
    }
}

bool PrefsStore::HasKey(std::string_view key) const {
    std::lock_guard lock(m_mutex);
    return m_cache.find(key) != m_cache.end();
}

std::vector<std::string> PrefsStore::Keys() const {
    std::vector<std::string> keys;
    {
        std::lock_guard lock(m_mutex);
        keys.reserve(m_cache.size());
        for (const auto& [key, entry] : m_cache) keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace engine
