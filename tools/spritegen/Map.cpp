// The level map and the skins inventory: grass and water block backgrounds, trees, the level buttons with their
// glow, the opening cover with its round opening and its logo, the inventory's item card, selection tick and weight skins.
#include <cmath>

#include "Look.h"
#include "Sprites.h"

namespace spritegen {

using namespace shape;

namespace {

void LevelDisc(Canvas& c, RGBA base) {
  Look l;
  l.base = base;
  l.lip = 16;
  Blob(c, Circle({128, 122}, 96), l);
  c.Fill(Shell(Circle({128, 118}, 74), 5), Alpha(color::White(), 0.35f));
}

void WeightSkin(Canvas& c, RGBA base) {
  Look l;
  l.base = base;
  l.lip = 14;
  Blob(c, Shell(Box({128, 70}, {36, 28}, 26), 14), l);
  Blob(c, Polygon({{58, 214}, {198, 214}, {178, 104}, {78, 104}}), l);
  c.Fill(Box({128, 164}, {34, 14}, 7), Alpha(color::White(), 0.5f));
}

}  // namespace

void AddMap(std::vector<SpriteDef>& out) {
  out.push_back({"MapGrass", 256, 256, [](Canvas& c) {
                   c.Fill(Box({128, 128}, {128, 128}), paint::Vertical(Hex(0x7fdc5a), Hex(0x56b93c), 0, 256));
                   const V2 tufts[] = {{40, 48}, {150, 30}, {210, 110}, {90, 140}, {30, 210}, {180, 200}, {120, 236}};
                   for (V2 t : tufts)
                     c.Fill(Union({Capsule(t, t + V2{-8, -18}, 3), Capsule(t, t + V2{0, -22}, 3), Capsule(t, t + V2{8, -18}, 3)}),
                            Hex(0x3f9a2c, 0.8f));
                 }});
  out.push_back({"MapWater", 256, 256, [](Canvas& c) {
                   c.Fill(Box({128, 128}, {128, 128}), paint::Vertical(Hex(0x5cc8ff), Hex(0x2f8fe0), 0, 256));
                   for (int row = 0; row < 4; ++row)
                     for (int k = 0; k < 3; ++k) {
                       const V2 at{40.0f + 88.0f * float(k) + (row % 2) * 40.0f, 36.0f + 62.0f * float(row)};
                       c.Fill(Arc(at, 22, 5, 200, 340), Alpha(color::White(), 0.55f));
                     }
                 }});
  out.push_back({"Tree", 256, 256, [](Canvas& c) {
                   Look trunk;
                   trunk.base = color::Wood();
                   trunk.lip = 0;
                   Blob(c, Box({128, 206}, {18, 40}, 6), trunk);
                   Look crown;
                   crown.base = Hex(0x37b24d);
                   crown.lip = 14;
                   Blob(c, Union({Circle({128, 92}, 62), Circle({84, 134}, 44), Circle({172, 134}, 44)}), crown);
                 }});
  out.push_back({"LevelButton", 256, 256, [](Canvas& c) { LevelDisc(c, color::Orange()); }});
  out.push_back({"LevelButtonDone", 256, 256, [](Canvas& c) { LevelDisc(c, color::Green()); }});
  out.push_back({"LevelButtonLocked", 256, 256, [](Canvas& c) { LevelDisc(c, color::Grey()); }});
  out.push_back({"LevelGlow", 256, 256, [](Canvas& c) {
                   c.Fill(Circle({128, 128}, 126), paint::Radial({128, 128}, 126, Hex(0xfff27a, 0.9f), Hex(0xffd23f, 0)));
                 }});
  // A square cover with a small round opening: scaled up, the opening grows over the whole screen.
  out.push_back({"MapCover", 512, 512, [](Canvas& c) {
                   c.Fill(Subtract(Box({256, 256}, {256, 256}), Circle({256, 256}, 30)), Hex(0x2f6fd6));
                 }});
  // The logo over the cover's opening: the cover's own blue edge to edge (no seam shows), so the map never shows
  // through the opening until the logo fades, and the star on it.
  out.push_back({"MapCoverLogo", 256, 256, [](Canvas& c) {
                   c.Fill(Box({128, 128}, {128, 128}), Hex(0x2f6fd6));
                   Look l;
                   l.base = color::Yellow();
                   l.outline = Hex(0x9a5a00);
                   l.lip = 12;
                   Blob(c, Offset(Star({128, 136}, 86, 40, 5), 10), l);
                 }});
  out.push_back({"ItemCard", 256, 256, [](Canvas& c) {
                   Look l;
                   l.base = Hex(0xf3f6ff);
                   l.outline = Hex(0x3a4a8c);
                   l.lip = 12;
                   Blob(c, Box({128, 124}, {108, 108}, 30), l);
                 }, {56, 60, 56, 56}});
  out.push_back({"Tick", 256, 256, [](Canvas& c) {
                   Look l;
                   l.base = color::Green();
                   l.lip = 10;
                   Blob(c, Circle({128, 124}, 90), l);
                   Sdf tick = Union(Capsule({84, 128}, {116, 160}, 14), Capsule({116, 160}, {176, 92}, 14));
                   Detail(c, tick, color::White(), 0);
                 }});
  const RGBA weights[] = {color::Purple(), color::Gold(), Hex(0xff6fae), color::Blue()};
  for (int w = 0; w < 4; ++w)
    out.push_back({"Weight" + std::to_string(w + 2), 256, 256, [c0 = weights[w]](Canvas& c) { WeightSkin(c, c0); }});
}

}  // namespace spritegen
