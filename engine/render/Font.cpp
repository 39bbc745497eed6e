/*
 * Loads TrueType fonts and lays out text with them. FontLibrary finds and caches a font by name,
 * Font::Load parses it and prepares a blank atlas, and LayoutImpl decodes the text, breaks it into
 * lines, then places glyphs. GlyphFor looks up metrics on first use and, when asked to bake,
 * renders the glyph's distance field into the next free atlas spot. Layout bakes and Measure does
 * not. LayoutImpl holds the font's mutex throughout, and GlyphFor relies on its caller having it.
 */
#include "engine/render/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <unordered_map>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"

namespace engine {

namespace {
constexpr float kBakeEm = 48.0f;   // em size glyphs are rendered at into the atlas
constexpr int kPadding = 6;        // distance-field reach around each glyph, in bake pixels
constexpr int kAtlasWidth = 1024;

std::vector<uint32_t> DecodeUtf8(std::string_view s) {
  std::vector<uint32_t> out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    auto c = uint8_t(s[i]);
    // A byte that starts no complete sequence gives U+FFFD and advances by one, so a cut-off
    // sequence at the end reads nothing past the string.
    uint32_t cp = 0xfffd;
    int len = 1;
    if (c < 0x80) cp = c;
    else if ((c >> 5) == 6 && i + 1 < s.size()) { cp = ((c & 0x1fu) << 6) | (uint8_t(s[i + 1]) & 0x3fu); len = 2; }
    else if ((c >> 4) == 14 && i + 2 < s.size()) {
      // The bytes E2 82 AC become 0x2000 | 0x80 | 0x2C = 0x20AC, the euro sign.
      cp = ((c & 0x0fu) << 12) | ((uint8_t(s[i + 1]) & 0x3fu) << 6) | (uint8_t(s[i + 2]) & 0x3fu);
      len = 3;
    } else if ((c >> 3) == 30 && i + 3 < s.size()) {
      cp = ((c & 0x07u) << 18) | ((uint8_t(s[i + 1]) & 0x3fu) << 12) | ((uint8_t(s[i + 2]) & 0x3fu) << 6) |
           (uint8_t(s[i + 3]) & 0x3fu);
      len = 4;
    }
    out.push_back(cp);
    i += size_t(len);
  }
  return out;
}
}  // namespace

struct Font::Glyph {
  int index = 0;
  float advance = 0;  // font units
  // Set once baking was tried, even when it gave no bitmap; `empty` tells whether there is
  // anything to draw.
  bool baked = false;
  bool empty = true;
  int ax = 0, ay = 0, w = 0, h = 0;  // atlas rectangle, pixels
  int xoff = 0, yoff = 0;            // bitmap offset from the pen at the baseline, bake pixels
};

struct Font::Impl {
  // `info` keeps a pointer into these bytes, so they must not move or change after Load.
  std::vector<unsigned char> ttf;
  stbtt_fontinfo info{};
  float unitScale = 1;  // font units → em pixels at 1 px
  int ascent = 0, descent = 0, lineGap = 0;
  // References to values survive later inserts, which lets GlyphFor return one while other glyphs
  // are added.
  std::unordered_map<uint32_t, Glyph> glyphs;
  int penX = 1, penY = 1, rowH = 0;
  std::mutex mutex;
};

// Defined where Impl is a complete type, which unique_ptr needs to delete it.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = file.string() + ": cannot be opened";
    return nullptr;
  }
  std::shared_ptr<Font> f(new Font());
  f->m_impl = std::make_unique<Impl>();
  auto& im = *f->m_impl;
  im.ttf.assign(std::istreambuf_iterator<char>(in), {});
  int offset = im.ttf.size() >= 4 ? stbtt_GetFontOffsetForIndex(im.ttf.data(), 0) : -1;
  if (offset < 0 || !stbtt_InitFont(&im.info, im.ttf.data(), offset)) {
    if (error) *error = file.string() + ": not a TrueType font";
    return nullptr;
  }
  im.unitScale = stbtt_ScaleForMappingEmToPixels(&im.info, 1.0f);
  stbtt_GetFontVMetrics(&im.info, &im.ascent, &im.descent, &im.lineGap);
  f->m_name = file.stem().string();
  f->m_atlas = std::make_shared<Texture>();
  f->m_atlas->name = f->m_name + " atlas";
  f->m_atlas->width = kAtlasWidth;
  f->m_atlas->height = 512;
  f->m_atlas->wrap = Texture::Wrap::Clamp;
  f->m_atlas->filter = Texture::Filter::Bilinear;
  f->m_atlas->pixels.assign(size_t(kAtlasWidth) * 512 * 4, 0);
  // Colour stays white and only alpha varies, so filtering at a glyph's edge brings in no dark
  // fringe.
  for (size_t i = 0; i < f->m_atlas->pixels.size(); i += 4) f->m_atlas->pixels[i] = f->m_atlas->pixels[i + 1] = f->m_atlas->pixels[i + 2] = 255;
  return f;
}

float Font::Ascent(float px) const { return float(m_impl->ascent) * m_impl->unitScale * px; }
// stb_truetype gives descent as negative below the baseline, so the sign is flipped here and
// LineHeight subtracts it.
float Font::Descent(float px) const { return -float(m_impl->descent) * m_impl->unitScale * px; }
float Font::LineHeight(float px) const {
  return float(m_impl->ascent - m_impl->descent + m_impl->lineGap) * m_impl->unitScale * px;
}
// At 24 px this is 6 * 24 / 48 = 3 pixels.
float Font::DistanceRange(float px) const { return float(kPadding) * px / kBakeEm; }

const Font::Glyph& Font::GlyphFor(uint32_t cp, bool bake) {
  auto& im = *m_impl;
  auto it = im.glyphs.find(cp);
  if (it == im.glyphs.end()) {
    Glyph g;
    g.index = stbtt_FindGlyphIndex(&im.info, int(cp));
    // The '?' test stops the recursion when the font has no question mark either; glyph 0 is used
    // then.
    if (g.index == 0 && cp != '?') {
      // Letters the font lacks show as its question mark.
      Glyph q = GlyphFor('?', bake);
      return im.glyphs.emplace(cp, q).first->second;
    }
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&im.info, g.index, &adv, &lsb);
    g.advance = float(adv);
    it = im.glyphs.emplace(cp, g).first;
  }
  Glyph& g = it->second;
  if (bake && !g.baked) {
    // Marked first, so a glyph without an outline, such as a space, is not tried again at the next
    // layout.
    g.baked = true;
    float scale = im.unitScale * kBakeEm;
    int w = 0, h = 0, xo = 0, yo = 0;
    // The outline gets 128 and the value drops by 128 / 6 per pixel, reaching 0 six pixels
    // outside.
    unsigned char* sdf = stbtt_GetGlyphSDF(&im.info, scale, g.index, kPadding, 128, 128.0f / kPadding, &w, &h, &xo, &yo);
    if (sdf && w > 0 && h > 0) {
      Texture& a = *m_atlas;
      // Glyphs fill rows left to right with a one-pixel gap. At penX 1000 a glyph 30 wide needs
      // 1031 of 1024 pixels, so it starts a new row below the tallest glyph of this one.
      if (im.penX + w + 1 > a.width) {
        im.penX = 1;
        im.penY += im.rowH + 1;
        im.rowH = 0;
      }
      while (im.penY + h + 1 > a.height) {
        // Grow downwards; glyph rectangles are in pixels, so earlier glyphs stay valid.
        size_t old = a.pixels.size();
        a.height *= 2;
        a.pixels.resize(size_t(a.width) * size_t(a.height) * 4, 0);
        for (size_t i = old; i < a.pixels.size(); i += 4) a.pixels[i] = a.pixels[i + 1] = a.pixels[i + 2] = 255;
      }
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          a.pixels[(size_t(im.penY + y) * size_t(a.width) + size_t(im.penX + x)) * 4 + 3] = sdf[y * w + x];
      g.ax = im.penX;
      g.ay = im.penY;
      g.w = w;
      g.h = h;
      g.xoff = xo;
      g.yoff = yo;
      g.empty = false;
      im.penX += w + 1;
      im.rowH = std::max(im.rowH, h);
      // The changed version makes the renderer upload the atlas again.
      ++a.version;
    }
    if (sdf) stbtt_FreeSDF(sdf, nullptr);
  }
  return g;
}

TextLayout Font::Layout(std::string_view utf8, float px, float maxWidth, float lineSpacing) {
  return LayoutImpl(utf8, px, maxWidth, lineSpacing, true);
}

TextLayout Font::LayoutImpl(std::string_view utf8, float px, float maxWidth, float lineSpacing, bool bake) {
  std::lock_guard lock(m_impl->mutex);
  auto& im = *m_impl;
  const float k = im.unitScale * px;  // font units → pixels
  std::vector<uint32_t> cps = DecodeUtf8(utf8);
  TextLayout out;

  // Break into lines: explicit newlines, then word wrap.
  struct Line { size_t begin, end; float width; };
  std::vector<Line> lines;
  auto advanceOf = [&](size_t i) {
    const Glyph& g = GlyphFor(cps[i], false);
    float a = g.advance;
    // Kerning pairs a letter with its follower, but not across an explicit newline.
    if (i + 1 < cps.size() && cps[i + 1] != '\n') a += float(stbtt_GetGlyphKernAdvance(&im.info, g.index, GlyphFor(cps[i + 1], false).index));
    return a * k;
  };
  size_t lineStart = 0;
  float width = 0;
  size_t lastSpace = SIZE_MAX;
  float widthAtSpace = 0;
  // One step past the end closes the last line, so empty text still gives one line of zero width.
  for (size_t i = 0; i <= cps.size(); ++i) {
    if (i == cps.size() || cps[i] == '\n') {
      lines.push_back({lineStart, i, width});
      lineStart = i + 1;
      width = 0;
      lastSpace = SIZE_MAX;
      continue;
    }
    float a = advanceOf(i);
    if (cps[i] == ' ') {
      lastSpace = i;
      widthAtSpace = width;
    }
    // A space itself may pass the limit without a break. On a break the line ends before the last
    // space, and the part of the word already walked is measured again for the new line.
    if (maxWidth > 0 && width + a > maxWidth && cps[i] != ' ' && lastSpace != SIZE_MAX && lastSpace >= lineStart) {
      lines.push_back({lineStart, lastSpace, widthAtSpace});
      lineStart = lastSpace + 1;
      width = 0;
      for (size_t j = lineStart; j < i; ++j) width += advanceOf(j);
      lastSpace = SIZE_MAX;
    }
    width += a;
  }

  const float lineH = LineHeight(px) * lineSpacing;
  const float ascent = Ascent(px);
  const float bakeScale = px / kBakeEm;
  const Texture& atlas = *m_atlas;
  for (size_t l = 0; l < lines.size(); ++l) {
    float pen = 0, baseline = float(l) * lineH + ascent;
    for (size_t i = lines[l].begin; i < lines[l].end; ++i) {
      const Glyph& g = GlyphFor(cps[i], bake);
      if (bake && !g.empty) {
        GlyphQuad q;
        q.x0 = pen + float(g.xoff) * bakeScale;
        q.y0 = baseline + float(g.yoff) * bakeScale;
        q.x1 = q.x0 + float(g.w) * bakeScale;
        q.y1 = q.y0 + float(g.h) * bakeScale;
        q.u0 = float(g.ax);
        q.u1 = float(g.ax + g.w);
        q.v0 = float(g.ay);
        q.v1 = float(g.ay + g.h);
        q.line = int(l);
        out.quads.push_back(q);
      }
      pen += advanceOf(i);
    }
    out.width = std::max(out.width, lines[l].width);
    out.lineWidths.push_back(lines[l].width);
  }
  out.lines = int(lines.size());
  // Two lines with a line height of 20, ascent 15 and descent 4 give 20 + 15 + 4 = 39.
  out.height = lines.empty() ? 0 : float(lines.size() - 1) * lineH + ascent + Descent(px);
  // Atlas coordinates were kept in pixels because baking may grow the atlas midway.
  out.atlasHeight = atlas.height;
  // The division waits for the final atlas height: row 256 is 0.5 of 512 but 0.25 after one
  // doubling.
  for (auto& q : out.quads) {
    q.u0 /= float(atlas.width);
    q.u1 /= float(atlas.width);
    q.v0 /= float(atlas.height);
    q.v1 /= float(atlas.height);
  }
  return out;
}

Vec2 Font::Measure(std::string_view utf8, float px, float maxWidth, float lineSpacing) {
  TextLayout l = LayoutImpl(utf8, px, maxWidth, lineSpacing, false);
  return {l.width, l.height};
}

namespace {
std::mutex g_fontsMutex;
std::map<std::string, FontPtr>& Fonts() {
  static std::map<std::string, FontPtr> f;
  return f;
}
}  // namespace

FontPtr FontLibrary::Find(const std::string& name) {
  // Held through loading, so two threads asking for one name do not load it twice.
  std::lock_guard lock(g_fontsMutex);
  auto& fonts = Fonts();
  if (auto it = fonts.find(name); it != fonts.end()) return it->second;
  std::vector<std::filesystem::path> tries;
  if (Engine* e = Engine::Current()) tries.push_back(e->assetsDir() / "fonts" / (name + ".ttf"));
  tries.push_back(std::filesystem::path("/usr/share/fonts/truetype/dejavu") / (name + ".ttf"));
  // The first existing file decides; if it will not load, later paths are not tried. Failures are
  // not cached, so the next call searches again.
  for (auto& p : tries) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec)) continue;
    std::string err;
    FontPtr f = Font::Load(p, &err);
    if (!f) {
      spdlog::error("{}", err);
      return nullptr;
    }
    fonts[name] = f;
    return f;
  }
  spdlog::error("font \"{}\": no file {}", name, tries.front().string());
  return nullptr;
}

FontPtr FontLibrary::Default() { return Find("DejaVuSans"); }
FontPtr FontLibrary::DefaultBold() { return Find("DejaVuSans-Bold"); }

}  // namespace engine
