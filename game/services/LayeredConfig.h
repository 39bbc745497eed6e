#pragma once
// A settings file shipped under the assets' config/ and overridable by a file of the same name in the data dir:
// the shipped one first, then the data dir's over it, read again whenever the running engine's folders change.
#include <filesystem>

#include "engine/core/Core.h"

/// T has `static bool ApplyFile(const std::filesystem::path&, T&)` and `static inline const char* kFileName`.
template <class T>
const T& LayeredConfig() {
  static T cached;
  static std::filesystem::path cachedAssets, cachedData;
  static bool loaded = false;
  engine::Engine* e = engine::Engine::Current();
  const std::filesystem::path assets = e ? e->assetsDir() : std::filesystem::path{};
  const std::filesystem::path data = e ? e->dataDir() : std::filesystem::path{};
  if (!loaded || assets != cachedAssets || data != cachedData) {
    cached = T{};
    if (!assets.empty()) T::ApplyFile(assets / "config" / T::kFileName, cached);
    if (!data.empty()) T::ApplyFile(data / T::kFileName, cached);
    cachedAssets = assets;
    cachedData = data;
    loaded = true;
  }
  return cached;
}
