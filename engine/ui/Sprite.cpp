/*
 * Builds sprites from textures and keeps those found by name in a cache shared by the whole
 * process. Find answers from the cache when it can; otherwise it loads the texture, joins it with
 * the settings for that name from the assets folder, and stores the result. FromTexture makes a
 * sprite directly and leaves the cache untouched. One mutex guards both of the cache's maps.
 */
#include "engine/ui/Sprite.h"

#include <fstream>
#include <map>
#include <mutex>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"

namespace engine {

namespace {

struct SpriteSettings {
  Vec4 border;
  float pixelsPerUnit = 100;
};

struct SpriteCache {
  std::mutex mutex;
  std::map<std::string, SpritePtr> sprites;
  // Settings per assets folder, read once each.
  std::map<std::string, std::map<std::string, SpriteSettings>> settings;
};

// Built on first use, which C++ makes safe when several threads arrive at once.
SpriteCache& Cache() {
  static SpriteCache c;
  return c;
}

std::map<std::string, SpriteSettings> ReadSettings(const std::filesystem::path& file) {
  std::map<std::string, SpriteSettings> out;
  std::error_code ec;
  // A missing settings file is normal and is not logged. The error code keeps a failed file check
  // from throwing.
  if (!std::filesystem::is_regular_file(file, ec)) return out;
  std::ifstream in(file);
  // The false argument turns parse exceptions off, so broken JSON comes back as a discarded value.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    spdlog::error("{}: not a JSON object of sprite settings; sprites keep their defaults", file.string());
    return out;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    SpriteSettings s;
    const auto& v = it.value();
    if (!v.is_object()) {
      spdlog::error("{}:/{}: expected an object of settings", file.string(), it.key());
      continue;
    }
    if (v.contains("border")) {
      const auto& b = v["border"];
      // Each element is checked because reading a non-number as float would throw. A bad border is
      // logged and left at its default, and the entry's other setting is still read.
      if (b.is_array() && b.size() == 4 && b[0].is_number() && b[1].is_number() && b[2].is_number() && b[3].is_number())
        s.border = {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()};
      else
        spdlog::error("{}:/{}/border: expected [left, bottom, right, top] in pixels, got {}", file.string(), it.key(), b.dump());
    }
    if (v.contains("pixelsPerUnit")) {
      // Zero and negative values are refused, leaving the default of 100.
      if (v["pixelsPerUnit"].is_number() && v["pixelsPerUnit"].get<float>() > 0) s.pixelsPerUnit = v["pixelsPerUnit"].get<float>();
      else spdlog::error("{}:/{}/pixelsPerUnit: expected a positive number", file.string(), it.key());
    }
    out[it.key()] = s;
  }
  return out;
}

}  // namespace

Rect Sprite::uv() const {
  // Falls back to the whole texture and avoids dividing by zero. Otherwise a part at (64, 32)
  // sized 128 by 64 in a 256 by 128 texture gives {0.25, 0.25, 0.5, 0.5}.
  if (!texture || texture->width <= 0 || texture->height <= 0) return {0, 0, 1, 1};
  float w = float(texture->width), h = float(texture->height);
  return {textureRect.x / w, textureRect.y / h, textureRect.width / w, textureRect.height / h};
}

SpritePtr SpriteLibrary::Find(const std::string& name) {
  SpriteCache& c = Cache();
  {
    // Held for the lookup alone, so loading a texture below does not block other threads that want
    // cached sprites.
    std::lock_guard lock(c.mutex);
    if (auto it = c.sprites.find(name); it != c.sprites.end()) return it->second;
  }
  TexturePtr tex = TextureLibrary::Find(name);
  // The failure is not stored, so a later call for the same name tries again.
  if (!tex) return nullptr;
  // Sprites are drawn whole and scaled down: clamp so edges do not bleed from the opposite side.
  tex->wrap = Texture::Wrap::Clamp;
  std::filesystem::path assets = Engine::Current() ? Engine::Current()->assetsDir() : std::filesystem::path("assets");
  std::lock_guard lock(c.mutex);
  auto& settings = c.settings[assets.string()];
  if (settings.empty()) settings = ReadSettings(assets / "sprites" / "sprites.json");
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  sprite->texture = tex;
  sprite->textureRect = {0, 0, float(tex->width), float(tex->height)};
  if (auto it = settings.find(name); it != settings.end()) {
    sprite->border = it->second.border;
    sprite->pixelsPerUnit = it->second.pixelsPerUnit;
  }
  c.sprites[name] = sprite;
  return sprite;
}

SpritePtr SpriteLibrary::FromTexture(TexturePtr texture, std::string name, Vec4 border) {
  auto s = std::make_shared<Sprite>();
  s->name = std::move(name);
  s->texture = std::move(texture);
  // Reads the member because the parameter has been moved from. A null texture leaves the
  // rectangle at its default.
  if (s->texture) s->textureRect = {0, 0, float(s->texture->width), float(s->texture->height)};
  s->border = border;
  return s;
}

}  // namespace engine
