#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// A persistent key-value store of typed preferences (32-bit integers, floats, texts) in one SQLite file.
///
/// Every Set is durable once it returns: it survives the process being killed right after, without any explicit
/// save. Reads are served from memory. Values are typed: reading a key as another type than it was last written
/// with gives the default. Keys are arbitrary byte strings (empty, quotes, unicode, embedded NULs all work).
///
/// All members may be called from any thread; calls are serialised by an internal mutex.
class PrefsStore {
public:
    /// The store's file name inside the data directory.
    static constexpr std::string_view kFileName = "prefs.db";

    /// Opens or creates the store file `prefs.db` in `dataDir` (the directory is created if missing).
    ///
    /// A file that is not a valid store (not SQLite, damaged, empty, foreign or unknown schema) is moved aside,
    /// never deleted: renamed to `prefs.db.corrupt-YYYYMMDD-HHMMSS` (plus `-N` if that name is taken; its -wal,
    /// -shm and -journal files move along with it), then a fresh store is started, and one warning names both files.
    ///
    /// Returns nullptr, after logging an error that names the path and the reason, when no store can be had: the
    /// directory or a fresh file cannot be created, the bad file cannot be moved aside, or the existing file cannot
    /// be read for a reason that is not its content (I/O error, locked by another process). In that last case the
    /// file is left alone, since it may well hold the player's progress.
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& dataDir);

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    /// The integer under `key`, or `def` when the key is absent or holds another type.
    int GetInt(std::string_view key, int def = 0) const;
    /// The float under `key`, or `def` when the key is absent or holds another type.
    float GetFloat(std::string_view key, float def = 0) const;
    /// The text under `key`, or `def` when the key is absent or holds another type.
    std::string GetString(std::string_view key, std::string_view def = "") const;

    /// Stores `v` under `key`, replacing any value of any type. Durable on return; a failed write is logged,
    /// the value is kept for the run, and the write stays pending: it is tried again with every later write or
    /// delete, by RetryPending and when the store closes, until it lands.
    void SetInt(std::string_view key, int v);
    void SetFloat(std::string_view key, float v);
    void SetString(std::string_view key, std::string_view v);

    /// Whether `key` holds a value of any type.
    bool HasKey(std::string_view key) const;
    /// Removes `key` (no-op when absent). A delete that fails stays pending as a write does.
    void DeleteKey(std::string_view key);

    /// Tries the pending writes and deletes again, without waiting on a lock held elsewhere; returns how many
    /// are still pending. The engine calls it on a timer.
    size_t RetryPending();
    /// Writes and deletes the file does not hold yet.
    size_t Pending() const;
    /// RetryPending at most once a second of `now` (seconds on any steady clock); the engine calls it each frame.
    void Tick(double now);
    /// All keys, sorted by byte value.
    std::vector<std::string> Keys() const;

    /// The store file, for messages.
    const std::filesystem::path& Path() const { return m_path; }
    /// Where Open moved a bad file to; empty when nothing was moved.
    const std::filesystem::path& MovedAsideTo() const { return m_movedAsideTo; }

private:
    using Value = std::variant<int, float, std::string>;
    struct Entry {
        Value value;
        /// False after a failed write, so that setting the same value again retries it.
        bool persisted = true;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Cache = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

    struct Attempt;

    PrefsStore() = default;
    static Attempt OpenFile(const std::filesystem::path& path);
    template <class T>
    T Get(std::string_view key, T def) const;
    void Set(std::string_view key, Value v);
    bool Write(std::string_view key, const Value& v);
    bool Remove(std::string_view key);
    void RetryPendingLocked();
    void ReportWrite(std::string_view what, std::string_view key, int rc);

    std::filesystem::path m_path;
    std::filesystem::path m_movedAsideTo;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    Cache m_cache;
    /// Keys whose delete has not reached the file (a later Set of the key takes it off).
    std::vector<std::string> m_pendingDeletes;
    /// Entries with persisted == false.
    size_t m_pendingWrites = 0;
    double m_lastRetry = 0;
    /// The player has been told that progress cannot be saved (once per run of failures).
    bool m_toldUnsaved = false;
    /// Consecutive failed writes; past a limit further failures are not logged until a write succeeds.
    int m_failedWrites = 0;
    mutable std::mutex m_mutex;
};

}  // namespace engine
