/*
 * Paints a shape as stacked fills from back to front, each covering part of the one before, so the
 * order of the calls is what makes the layers read correctly.
 */
#include "Look.h"

#include <algorithm>

namespace spritegen {

using namespace shape;

void Blob(Canvas& c, const Sdf& s, const Look& l) {
  const RGBA outline = l.outline.a > 0 ? l.outline : Mix(Darker(l.base, 0.55f), color::Outline(), 0.5f);
  const Sdf outer = Offset(s, l.outlineWidth);
  if (l.shadow > 0) c.Soft(Move(outer, {0, l.shadowDrop}), 5, {0, 0, 0, l.shadow});
  if (l.outlineWidth > 0) c.Fill(outer, outline);
  const Box2 b = c.Bounds(s);
  c.Fill(s, paint::Vertical(Lighter(l.base, 0.18f), Darker(l.base, 0.08f), b.y0, b.y1));
  // Cutting away the shape moved up by lip leaves just the strip along its bottom edge, since y
  // grows downwards.
  if (l.lip > 0) c.Fill(Subtract(s, Move(s, {0, -l.lip})), Alpha(Darker(l.base, 0.28f), 0.9f));
  if (l.gloss > 0) {
    const float inset = std::max(3.0f, b.h() * 0.06f);
    const Sdf in = Offset(s, -inset);
    // Moving the cutter down instead leaves a strip along the top.
    const Sdf band = Subtract(in, Move(in, {0, std::max(6.0f, b.h() * 0.28f)}));
    c.Fill(band, {1, 1, 1, l.gloss});
  }
}

void Detail(Canvas& c, const Sdf& s, RGBA base, float gloss) {
  const Box2 b = c.Bounds(s);
  c.Fill(s, paint::Vertical(Lighter(base, 0.15f), Darker(base, 0.1f), b.y0, b.y1));
  if (gloss > 0) {
    const Sdf in = Offset(s, -std::max(2.0f, b.h() * 0.08f));
    c.Fill(Subtract(in, Move(in, {0, std::max(3.0f, b.h() * 0.3f)})), {1, 1, 1, gloss});
  }
}

}  // namespace spritegen
