#pragma once
/// The 2D layer the UI toolkit draws through: coloured and textured quads, rounded rectangles, free
/// triangles and text, in screen pixels (origin bottom-left, as input reports touches), clipped to a stack
/// of rectangles. Everything submitted in a frame is drawn over the 3D scene in submission order by the
/// render system (FramePhase::Render, order 1000) and the list is emptied at the end of the frame, so
/// submit from Update, LateUpdate or a Render-phase system ordered below 1000.
///
/// Recording needs no GL: headless runs fill the same list, which tests can read through commands().
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Font.h"
#include "engine/render/Geometry.h"
#include "engine/render/Texture.h"

namespace engine {

struct TextStyle {
  FontPtr font;  ///< DejaVuSans when empty
  float size = 32;
  Color color = Color::White();
  TextAlign align = TextAlign::UpperLeft;
  /// Break lines between words to fit the rectangle's width.
  bool wrap = true;
  float lineSpacing = 1.0f;
  /// An outline around the letters, in pixels (0 for none); limited by the atlas's distance range.
  float outlineWidth = 0;
  Color outlineColor = Color::Black();
  /// A soft drop shadow (alpha 0 for none).
  Vec2 shadowOffset{2, -2};
  Color shadowColor = Color::Clear();
};

/// A vertex of the 2D layer (screen pixels, atlas or sprite coordinates, straight-alpha colour).
struct Vertex2D {
  Vec2 position;
  Vec2 uv;
  Color color;
  /// x: 0 texture, 1 distance-field text, 2 rounded rectangle; y, z, w per mode (see Draw2D.cpp).
  Vec4 params;
  /// Position relative to the rectangle's centre (rounded rectangles).
  Vec2 local;
};

/// A run of triangles sharing one texture and clip rectangle.
struct Batch2D {
  TexturePtr texture;
  Rect clip;
  uint32_t firstIndex = 0, indexCount = 0;
};

struct DrawList2D {
  std::vector<Vertex2D> vertices;
  std::vector<uint32_t> indices;
  std::vector<Batch2D> batches;
  /// Number of primitives submitted (quads, texts, triangle sets), for tests.
  int submissions = 0;
  void Clear() { vertices.clear(); indices.clear(); batches.clear(); submissions = 0; }
};

class Draw2D {
 public:
  /// Restricts later drawing to `r` (intersected with the current clip) until PopClip.
  static void PushClip(Rect r);
  static void PopClip();
  static Rect currentClip();

  /// A filled rectangle; with `cornerRadius` > 0 its corners are rounded (anti-aliased).
  static void FillRect(Rect r, Color c, float cornerRadius = 0);
  /// A texture (sprite) stretched over `r`, tinted; `uv` picks part of it (0..1, v up).
  static void Image(Rect r, const TexturePtr& texture, Color tint = Color::White(), Rect uv = {0, 0, 1, 1},
                    float cornerRadius = 0);
  /// Free triangles (radial fills, custom shapes). Vertex params are used as given.
  static void Triangles(const TexturePtr& texture, std::span<const Vertex2D> vertices, std::span<const uint32_t> indices);
  /// Text inside `r`, aligned and wrapped by the style.
  static void Text(std::string_view utf8, Rect r, const TextStyle& style);
  /// Text laid out earlier by `style.font` (at the style's size, wrapped to `r`'s width when the style wraps), so
  /// a label that keeps its string and size is not laid out again each frame. The layout's atlas coordinates must
  /// be current: lay out again when the font's atlas has changed size since (TextLayout::atlasHeight).
  static void Text(const TextLayout& laidOut, Rect r, const TextStyle& style);
  /// Size the text takes with a style, wrapped to `maxWidth` when > 0 and the style wraps.
  static Vec2 MeasureText(std::string_view utf8, const TextStyle& style, float maxWidth = 0);

  /// What has been submitted this frame.
  static const DrawList2D& commands();
  /// Empties the list and the clip stack (the render world does this at the end of each frame).
  static void Clear();

  /// Whether the UI submits its drawing at all. On by default (headless tests read the list); runs that
  /// nobody watches (`gapcar --headless`, an offscreen `--script` between its screenshots, the level bot) turn it
  /// off, as building the list costs more than the game's own logic there. Layout, hit testing and the UI's
  /// state (fades included) do not depend on it.
  static void SetRecording(bool on);
  static bool recording();
};

}  // namespace engine
