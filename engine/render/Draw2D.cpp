/*
 * Collects a frame's shapes into one shared vertex and index list, cut into batches wherever the
 * texture or clip changes. Rectangles, images and glyphs become quads that end in Push, while free
 * triangles go to it directly. The list and the clip stack are process-wide and unlocked, so
 * submit from one thread, and call order decides what covers what. Clear must run between frames,
 * or shapes pile up.
 */
#include "engine/render/Draw2D.h"

#include <cmath>

namespace engine {

namespace {
// The frame's 2D list: one per process, like the screen it is drawn on.
DrawList2D g_list;
// Each entry is already intersected with those below it, so the top one alone is the effective
// clip.
std::vector<Rect> g_clips;
constexpr Rect kNoClip{-1e7f, -1e7f, 2e7f, 2e7f};

void Push(const TexturePtr& tex, const Vertex2D* v, size_t nv, const uint32_t* idx, size_t ni) {
  const TexturePtr& t = tex ? tex : TextureLibrary::White();
  Rect clip = Draw2D::currentClip();
  if (clip.width <= 0 || clip.height <= 0) return;
  auto base = uint32_t(g_list.vertices.size());
  g_list.vertices.insert(g_list.vertices.end(), v, v + nv);
  // Only the last batch may grow, since joining an earlier one would change the drawing order:
  // textures A, B, A make three batches.
  if (g_list.batches.empty() || g_list.batches.back().texture != t || !(g_list.batches.back().clip == clip))
    g_list.batches.push_back({t, clip, uint32_t(g_list.indices.size()), 0});
  // Callers number vertices from 0, so indices shift by what the list already held: after one
  // quad, 0, 1, 2 become 4, 5, 6.
  for (size_t i = 0; i < ni; ++i) g_list.indices.push_back(base + idx[i]);
  g_list.batches.back().indexCount += uint32_t(ni);
}

void Quad(const TexturePtr& tex, Rect r, Rect uv, Color c, Vec4 params, bool rounded) {
  Vec2 centre = r.center();
  Vertex2D v[4];
  const Vec2 corners[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
  const Vec2 uvs[4] = {{uv.x, uv.y}, {uv.xMax(), uv.y}, {uv.xMax(), uv.yMax()}, {uv.x, uv.yMax()}};
  for (int i = 0; i < 4; ++i) {
    v[i].position = corners[i];
    v[i].uv = uvs[i];
    v[i].color = c;
    v[i].params = params;
    // Corner offsets pair with the half sizes that callers put in params: a 100 by 40 rectangle
    // has corners at ±50, ±20 and half sizes 50, 20.
    v[i].local = rounded ? corners[i] - centre : Vec2{};
  }
  static const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
  Push(tex, v, 4, idx, 6);
}

// The share of a line's spare width that goes to its left.
float AlignX(TextAlign a) {
  switch (a) {
    case TextAlign::UpperCenter: case TextAlign::MiddleCenter: case TextAlign::LowerCenter: return 0.5f;
    case TextAlign::UpperRight: case TextAlign::MiddleRight: case TextAlign::LowerRight: return 1.0f;
    default: return 0.0f;
  }
}
float AlignY(TextAlign a) {  // 0 top, 0.5 middle, 1 bottom
  switch (a) {
    case TextAlign::MiddleLeft: case TextAlign::MiddleCenter: case TextAlign::MiddleRight: return 0.5f;
    case TextAlign::LowerLeft: case TextAlign::LowerCenter: case TextAlign::LowerRight: return 1.0f;
    default: return 0.0f;
  }
}

void TextPass(const TextLayout& l, const Font& font, Rect r, const TextStyle& s, Vec2 offset, Color color, float edge,
              float blur) {
  // Spare height is shared out by alignment: text 40 high in a 100 high rectangle starts 30 below
  // the top when centred, 60 when at the bottom. Rounding comes before the offset, so the text
  // block sits on whole pixels and a fractional shadow offset is kept.
  float top = std::round(r.yMax() - (r.height - l.height) * AlignY(s.align)) + offset.y;
  const Vec4 params{1, edge, blur, 0};
  for (const GlyphQuad& q : l.quads) {
    // Each line is aligned by its own width; the width of the whole layout serves when none is
    // recorded for it.
    float lw = q.line < int(l.lineWidths.size()) ? l.lineWidths[size_t(q.line)] : l.width;
    float left = std::round(r.x + (r.width - lw) * AlignX(s.align)) + offset.x;
    // Glyph y runs down from the top of the text while the screen's runs up, so y1 gives the lower
    // edge.
    Rect g = Rect::MinMax(left + q.x0, top - q.y1, left + q.x1, top - q.y0);
    // Atlas rows run from the top, so the glyph's lower edge samples v1.
    Quad(font.atlas(), g, Rect::MinMax(q.u0, q.v1, q.u1, q.v0), color, params, false);
  }
}

}  // namespace

// Intersecting means a nested clip can only shrink the area, never draw outside its parent.
void Draw2D::PushClip(Rect r) { g_clips.push_back(currentClip().Intersect(r)); }

void Draw2D::PopClip() {
  if (!g_clips.empty()) g_clips.pop_back();
}

Rect Draw2D::currentClip() { return g_clips.empty() ? kNoClip : g_clips.back(); }

void Draw2D::FillRect(Rect r, Color c, float radius) {
  ++g_list.submissions;
  if (radius > 0) Quad(nullptr, r, {0, 0, 1, 1}, c, {2, radius, r.width * 0.5f, r.height * 0.5f}, true);
  else Quad(nullptr, r, {0, 0, 1, 1}, c, {0, 0, 0, 0}, false);
}

// The flipped rectangle has negative height: for the full uv it runs from 1 to 0, so the quad's
// bottom corners sample the last stored row.
void Draw2D::Image(Rect r, const TexturePtr& tex, Color tint, Rect uv, float radius) {
  ++g_list.submissions;
  // Texture rows are stored top first, so v up in the caller's terms is 1 - t.
  Rect t = Rect::MinMax(uv.x, 1 - uv.y, uv.xMax(), 1 - uv.yMax());
  if (radius > 0) Quad(tex, r, t, tint, {2, radius, r.width * 0.5f, r.height * 0.5f}, true);
  else Quad(tex, r, t, tint, {0, 0, 0, 0}, false);
}

void Draw2D::Triangles(const TexturePtr& tex, std::span<const Vertex2D> v, std::span<const uint32_t> idx) {
  ++g_list.submissions;
  // Checks the whole set before Push, so a bad index drops all of it and leaves no partial shape
  // in the list.
  for (uint32_t i : idx)
    if (i >= v.size()) return;  // a bad index would read past the caller's vertices
  Push(tex, v.data(), v.size(), idx.data(), idx.size());
}

namespace {
// Runs back to front, shadow, outline, then letters, as later quads cover earlier ones.
void TextPasses(const TextLayout& l, const Font& font, Rect r, const TextStyle& s) {
  float range = font.DistanceRange(s.size);  // pixels from the edge to where the field runs out
  if (s.shadowColor.a > 0) TextPass(l, font, r, s, s.shadowOffset, s.shadowColor, 0.5f, 0.25f);
  if (s.outlineWidth > 0) {
    // Lowering the edge below 0.5 widens the letters. With range 4, a width of 2 gives 0.25; a
    // width of 10 is capped at 3.6 and gives 0.05, so the edge stays above 0, where the field runs
    // out.
    float edge = 0.5f - 0.5f * std::min(s.outlineWidth, range * 0.9f) / range;
    TextPass(l, font, r, s, {}, s.outlineColor, edge, 0);
  }
  TextPass(l, font, r, s, {}, s.color, 0.5f, 0);
}
}  // namespace

void Draw2D::Text(const TextLayout& l, Rect r, const TextStyle& s) {
  // Counts one submission per call, however many passes follow and even if the checks below drop
  // the text.
  ++g_list.submissions;
  FontPtr font = s.font ? s.font : FontLibrary::Default();
  if (!font || s.size <= 0) return;
  TextPasses(l, *font, r, s);
}

void Draw2D::Text(std::string_view utf8, Rect r, const TextStyle& s) {
  ++g_list.submissions;
  FontPtr font = s.font ? s.font : FontLibrary::Default();
  if (!font || utf8.empty() || s.size <= 0) return;
  TextLayout l = font->Layout(utf8, s.size, s.wrap ? r.width : 0, s.lineSpacing);
  TextPasses(l, *font, r, s);
}

Vec2 Draw2D::MeasureText(std::string_view utf8, const TextStyle& s, float maxWidth) {
  FontPtr font = s.font ? s.font : FontLibrary::Default();
  if (!font) return {};
  return font->Measure(utf8, s.size, s.wrap ? maxWidth : 0, s.lineSpacing);
}

const DrawList2D& Draw2D::commands() { return g_list; }

namespace {
bool g_recording = true;
}

// Only stores the flag: the drawing functions here do not test it, so code that submits has to ask
// recording() itself.
void Draw2D::SetRecording(bool on) { g_recording = on; }
bool Draw2D::recording() { return g_recording; }

void Draw2D::Clear() {
  g_list.Clear();
  // Also drops clips left without a PopClip, which would otherwise restrict the next frame.
  g_clips.clear();
}

}  // namespace engine
