/*
 * Turns a string into one signed-distance shape by walking the font's glyph outlines, flattening
 * their curves into points and passing all contours to shape::Polygons together. The font is
 * loaded once, on first use, and shared by later calls. Layout is done in font units with a
 * running pen position; scaling, flipping and centring wait until the total width is known.
 */
#include "Glyphs.h"

#include <fstream>
#include <iterator>
#include <vector>

#include <stb_truetype.h>

namespace spritegen {

namespace {
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct FontFile {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
  bool ok = false;
};

const FontFile& Font() {
  static FontFile f = [] {
    FontFile r;
    std::ifstream in(kFont, std::ios::binary);
    // The font info keeps a pointer into these bytes, so they must stay unchanged for as long as
    // it is used. Returning r moves the vector at most, which keeps its heap block in place.
    r.bytes.assign(std::istreambuf_iterator<char>(in), {});
    r.ok = !r.bytes.empty() && stbtt_InitFont(&r.info, r.bytes.data(), stbtt_GetFontOffsetForIndex(r.bytes.data(), 0));
    return r;
  }();
  return f;
}
}  // namespace

Sdf TextShape(const std::string& text, V2 centre, float height, std::string* error) {
  const FontFile& f = Font();
  if (!f.ok) {
    if (error) *error = std::string(kFont) + ": cannot read the font (fonts-dejavu-core)";
    return [](V2) { return 1e9f; };
  }
  int x0, y0, x1, y1;
  stbtt_GetCodepointBox(&f.info, 'H', &x0, &y0, &x1, &y1);
  // The top of a capital H sets the scale, so letters with descenders reach below the requested
  // height.
  const float scale = height / float(y1);
  std::vector<std::vector<V2>> contours;
  float penX = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    int cp = (unsigned char)text[i];
    stbtt_vertex* v = nullptr;
    int n = stbtt_GetCodepointShape(&f.info, cp, &v);
    V2 last;
    for (int k = 0; k < n; ++k) {
      V2 p{penX + float(v[k].x), float(v[k].y)};
      if (v[k].type == STBTT_vmove) {
        contours.emplace_back();
      } else if (v[k].type == STBTT_vcurve) {
        V2 c{penX + float(v[k].cx), float(v[k].cy)};
        // Steps 1 to 7 give the inner points of the curve; the start is already in the contour and
        // the end is added below.
        for (int s = 1; s < 8; ++s) {
          float t = float(s) / 8, u = 1 - t;
          contours.back().push_back(last * (u * u) + c * (2 * u * t) + p * (t * t));
        }
      } else if (v[k].type == STBTT_vcubic) {
        V2 c1{penX + float(v[k].cx), float(v[k].cy)}, c2{penX + float(v[k].cx1), float(v[k].cy1)};
        for (int s = 1; s < 10; ++s) {
          float t = float(s) / 10, u = 1 - t;
          contours.back().push_back(last * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + p * (t * t * t));
        }
      }
      if (!contours.empty()) contours.back().push_back(p);
      last = p;
    }
    stbtt_FreeShape(&f.info, v);
    int adv, lsb;
    stbtt_GetCodepointHMetrics(&f.info, cp, &adv, &lsb);
    penX += float(adv);
    if (i + 1 < text.size()) penX += float(stbtt_GetCodepointKernAdvance(&f.info, cp, (unsigned char)text[i + 1]));
  }
  // Font units (y up) to pixels (y down), centred on the text's width and cap height.
  float width = penX;
  for (auto& c : contours)
    for (V2& p : c) p = {centre.x + (p.x - width / 2) * scale, centre.y - (p.y - float(y1) / 2) * scale};
  return shape::Polygons(std::move(contours));
}

}  // namespace spritegen
