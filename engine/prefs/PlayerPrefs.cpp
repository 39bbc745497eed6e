/*
 * Forwards preference calls to the store held in an atomic pointer, which each call loads once so
 * that the null check and the use see the same store. Reads fall back to the caller's default,
 * while writes and deletes share one helper that reports a missing store, after which the change
 * is dropped.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <atomic>

#include <spdlog/spdlog.h>

namespace engine {

namespace {

std::atomic<PrefsStore*> g_store{nullptr};
std::atomic<bool> g_reportedMissing{false};

// Writes without a store are a setup bug, but a running game should not flood the log with them.
PrefsStore* StoreForWrite(std::string_view key) {
    PrefsStore* store = g_store.load();
    // The exchange lets just one of several threads log when they find no store at the same time.
    if (!store && !g_reportedMissing.exchange(true)) {
        spdlog::error("prefs: no store set; '{}' and later changes are not saved", key.substr(0, 80));
    }
    return store;
}

}  // namespace

void PlayerPrefs::SetStore(PrefsStore* store) {
    g_store.store(store);
    // Rearms the report, so clearing the store later is logged again on the next write.
    g_reportedMissing.store(false);
}

PrefsStore* PlayerPrefs::Store() { return g_store.load(); }

int PlayerPrefs::GetInt(std::string_view key, int def) {
    PrefsStore* s = g_store.load();
    return s ? s->GetInt(key, def) : def;
}

float PlayerPrefs::GetFloat(std::string_view key, float def) {
    PrefsStore* s = g_store.load();
    return s ? s->GetFloat(key, def) : def;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) {
    PrefsStore* s = g_store.load();
    return s ? s->GetString(key, def) : std::string(def);
}

void PlayerPrefs::SetInt(std::string_view key, int v) {
    if (PrefsStore* s = StoreForWrite(key)) s->SetInt(key, v);
}

void PlayerPrefs::SetFloat(std::string_view key, float v) {
    if (PrefsStore* s = StoreForWrite(key)) s->SetFloat(key, v);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view v) {
    if (PrefsStore* s = StoreForWrite(key)) s->SetString(key, v);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    PrefsStore* s = g_store.load();
    return s && s->HasKey(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    if (PrefsStore* s = StoreForWrite(key)) s->DeleteKey(key);
}

}  // namespace engine
