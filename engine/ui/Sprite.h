#pragma once
/// Sprites: a picture for the UI, a texture with the part of it drawn and the borders that stay unscaled when the
/// image is drawn sliced. Content names sprites by file stem under assets/sprites ("Coin" is sprites/Coin.png);
/// borders and other settings come from assets/sprites/sprites.json:
///   { "PanelRounded": { "border": [48, 48, 48, 48] } }       // left, bottom, right, top in pixels
#include <memory>
#include <string>

#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"
#include "engine/render/Geometry.h"
#include "engine/render/Texture.h"

namespace engine {

struct Sprite {
  std::string name;
  TexturePtr texture;
  /// The part of the texture drawn, in pixels from the texture's bottom-left corner.
  Rect textureRect;
  /// Unscaled borders for sliced drawing, in pixels: left, bottom, right, top.
  Vec4 border;
  float pixelsPerUnit = 100;

  /// Size in pixels.
  Vec2 size() const { return {textureRect.width, textureRect.height}; }
  /// The drawn part in texture coordinates (0..1, v up from the bottom).
  Rect uv() const;
};

using SpritePtr = std::shared_ptr<const Sprite>;

struct SpriteLibrary {
  /// A sprite by name, cached for the process: the PNG sprites/<name>.png (or any texture name the texture
  /// library knows) with the settings sprites.json gives it. nullptr with a logged error when not found.
  static SpritePtr Find(const std::string& name);
  /// A sprite over a whole texture (for code that makes pictures at run time).
  static SpritePtr FromTexture(TexturePtr texture, std::string name, Vec4 border = {});
};

/// Sprites are their names in content; null clears.
template <>
struct FieldCodec<SpritePtr> {
  static std::string Name() { return "sprite"; }
  static bool Read(SpritePtr& v, const nlohmann::json& j, FieldReadContext& ctx) {
    if (j.is_null()) { v = nullptr; return true; }
    if (!j.is_string()) { ctx.Error("expected a sprite name, got " + j.dump()); return false; }
    v = SpriteLibrary::Find(j.get<std::string>());
    if (!v) { ctx.Error("unknown or unreadable sprite \"" + j.get<std::string>() + "\" (looked for sprites/" + j.get<std::string>() + ".png)"); return false; }
    return true;
  }
  static nlohmann::json Write(const SpritePtr& v) { return v ? nlohmann::json(v->name) : nlohmann::json(); }
};

}  // namespace engine
