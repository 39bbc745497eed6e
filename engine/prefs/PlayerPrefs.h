#pragma once

#include <string>
#include <string_view>

#include "engine/prefs/PrefsStore.h"

namespace engine {

/// Static access to the game's preference store, in the shape game code expects (`PlayerPrefs::GetInt("Level")`).
///
/// Global state: one process-wide pointer to the current store, set with SetStore. The facade does not own the
/// store; whoever calls SetStore keeps it alive until it sets another (or nullptr). With no store set, Gets return
/// their defaults, HasKey is false, and the first Set or DeleteKey logs an error (once, until a store is set).
/// Setting the pointer is thread-safe; swapping stores while another thread is mid-call on the old one is not.
struct PlayerPrefs {
    static void SetStore(PrefsStore* store);
    static PrefsStore* Store();

    static int GetInt(std::string_view key, int def = 0);
    static float GetFloat(std::string_view key, float def = 0);
    static std::string GetString(std::string_view key, std::string_view def = "");
    static void SetInt(std::string_view key, int v);
    static void SetFloat(std::string_view key, float v);
    static void SetString(std::string_view key, std::string_view v);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
};

}  // namespace engine
