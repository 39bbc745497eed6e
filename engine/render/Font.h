#pragma once
/// TrueType fonts for on-screen text. Glyphs are rendered on demand as signed-distance fields into one atlas
/// per font, so any pixel size draws crisp from the same atlas, with outlines for free. Measuring and
/// layout need no GL, so UI layout works headless.
///
/// Names: "DejaVuSans" and "DejaVuSans-Bold" (Debian's fonts-dejavu-core), or a .ttf under assets/fonts/
/// by file stem. Sizes are em sizes in pixels (as CSS font sizes are).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

/// Where text sits in its rectangle (engine TextAnchor names).
enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

/// One glyph quad of laid-out text, in pixels relative to the layout origin (top-left of the text box,
/// y growing downwards), with its atlas coordinates (valid until the font lays out text it has not drawn
/// before, which may grow the atlas).
struct GlyphQuad {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
  int line;
};

struct TextLayout {
  std::vector<GlyphQuad> quads;
  /// Width of the widest line and height of all lines, in pixels.
  float width = 0, height = 0;
  int lines = 0;
  std::vector<float> lineWidths;
  /// The atlas height the coordinates were normalised by (the atlas only grows downwards, keeping its width).
  int atlasHeight = 0;
};

class Font {
 public:
  ~Font();
  /// Reads a TrueType file; nullptr with `error` naming the file on failure.
  static std::shared_ptr<Font> Load(const std::filesystem::path& file, std::string* error = nullptr);

  const std::string& name() const { return m_name; }
  /// Distance from the baseline to the top of tall letters / to the bottom of descenders (positive), and
  /// the baseline-to-baseline distance, at an em size.
  float Ascent(float px) const;
  float Descent(float px) const;
  float LineHeight(float px) const;
  /// Lays out UTF-8 text at an em size; breaks at '\n' and, when `maxWidth` > 0, between words that would
  /// pass it (a single over-long word stays on its line). `lineSpacing` multiplies the line height.
  TextLayout Layout(std::string_view utf8, float px, float maxWidth = 0, float lineSpacing = 1.0f);
  /// Width and height of the laid-out text.
  Vec2 Measure(std::string_view utf8, float px, float maxWidth = 0, float lineSpacing = 1.0f);

  /// The signed-distance atlas (alpha holds the distance; 0.5 is the glyph edge).
  const TexturePtr& atlas() const { return m_atlas; }
  /// Atlas distance units per em pixel: how far (in em pixels) alpha falls from 1 to 0 across an edge.
  float DistanceRange(float px) const;

 private:
  Font() = default;
  struct Glyph;
  struct Impl;
  const Glyph& GlyphFor(uint32_t codepoint, bool bake);
  TextLayout LayoutImpl(std::string_view utf8, float px, float maxWidth, float lineSpacing, bool bake);
  std::string m_name;
  std::unique_ptr<Impl> m_impl;
  TexturePtr m_atlas;
};

using FontPtr = std::shared_ptr<Font>;

struct FontLibrary {
  /// A font by name, cached; nullptr (and a logged error) when none has that name.
  static FontPtr Find(const std::string& name);
  /// DejaVuSans.
  static FontPtr Default();
  static FontPtr DefaultBold();
};

template <>
struct FieldCodec<FontPtr> {
  static std::string Name() { return "font"; }
  static bool Read(FontPtr& v, const nlohmann::json& j, FieldReadContext& ctx) {
    if (j.is_null()) { v = nullptr; return true; }
    if (!j.is_string()) { ctx.Error("expected a font name, got " + j.dump()); return false; }
    v = FontLibrary::Find(j.get<std::string>());
    if (!v) { ctx.Error("unknown font \"" + j.get<std::string>() + "\""); return false; }
    return true;
  }
  static nlohmann::json Write(const FontPtr& v) { return v ? nlohmann::json(v->name()) : nlohmann::json(); }
};

}  // namespace engine
