#pragma once
/// Materials: how a surface is shaded. Shared by every renderer that names the same material; a renderer's
/// material() makes it a private copy first, as engines do.
///
/// In content a material is either a name — a file assets/materials/NAME.json or a built-in ("Default",
/// "Unlit", "Particle", "Water") — or an inline object with the same keys as the file:
///   { "shader": "Standard", "color": "#e0a060", "texture": "Wood", "tiling": [2, 1], "offset": [0, 0],
///     "emission": "#000000", "renderMode": "Opaque", "smoothness": 0.3, "alphaCutoff": 0.5,
///     "doubleSided": false }
/// shader: Standard (lit, shadowed, fogged), Unlit, Water (animated, lit), Particle (unlit, soft).
/// renderMode: Opaque, Cutout (alpha test), Transparent (alpha blend), Additive.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

enum class ShaderKind { Standard, Unlit, Water, Particle };
/// How a material is blended; a canvas has its own RenderMode (engine/ui/Canvas.h).
enum class BlendMode { Opaque, Cutout, Transparent, Additive };

struct Material {
  std::string name;
  ShaderKind shader = ShaderKind::Standard;
  Color color = Color::White();
  TexturePtr mainTexture;
  Vec2 mainTextureScale{1, 1};
  Vec2 mainTextureOffset{0, 0};
  Color emissionColor = Color::Black();
  BlendMode renderMode = BlendMode::Opaque;
  /// 0 is chalk, 1 is glossy plastic.
  float smoothness = 0.25f;
  float alphaCutoff = 0.5f;
  bool doubleSided = false;

  bool IsTransparent() const { return renderMode == BlendMode::Transparent || renderMode == BlendMode::Additive; }

  /// Engine-style named properties: "_Color", "_EmissionColor" (unknown names are logged and ignored).
  void SetColor(std::string_view property, Color c);
  Color GetColor(std::string_view property) const;
  void SetFloat(std::string_view property, float v);  ///< "_Glossiness", "_Cutoff"
};

using MaterialPtr = std::shared_ptr<Material>;

struct MaterialLibrary {
  /// A material by name (file or built-in), cached; nullptr with a logged, located error when unknown or bad.
  static MaterialPtr Find(const std::string& name);
  /// Builds a material from its JSON object; problems are appended as "pointer: problem" (relative to `j`).
  static MaterialPtr FromJson(const nlohmann::json& j, const std::string& name, std::vector<std::string>& problems);
  static nlohmann::json ToJson(const Material& m);
  /// The lit white material renderers use when they have none.
  static MaterialPtr Default();
};

template <>
struct FieldCodec<MaterialPtr> {
  static std::string Name() { return "material"; }
  static bool Read(MaterialPtr& v, const nlohmann::json& j, FieldReadContext& ctx) {
    if (j.is_null()) { v = nullptr; return true; }
    if (j.is_string()) {
      v = MaterialLibrary::Find(j.get<std::string>());
      if (!v) { ctx.Error("unknown or bad material \"" + j.get<std::string>() + "\""); return false; }
      return true;
    }
    if (!j.is_object()) { ctx.Error("expected a material name or object, got " + j.dump()); return false; }
    std::vector<std::string> problems;
    v = MaterialLibrary::FromJson(j, "", problems);
    for (auto& p : problems) ctx.Error(p);
    return problems.empty();
  }
  static nlohmann::json Write(const MaterialPtr& v) {
    if (!v) return nullptr;
    if (!v->name.empty()) return v->name;
    return MaterialLibrary::ToJson(*v);
  }
};

}  // namespace engine
