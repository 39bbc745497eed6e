// HUD and reward icons: go, delete, body switch, zoom, inventory, map, coin, keys, chests, lock, star, emojis,
// and the tutorials' pointing hand.
#include <cmath>

#include "Glyphs.h"
#include "Look.h"
#include "Sprites.h"

namespace spritegen {

using namespace shape;

namespace {

constexpr float kPi = 3.14159265358979f;
// Four pixels above the canvas middle: a disc of radius 100 spans y 24 to 224, leaving 32 pixels
// below it and 24 above.
const V2 kC{128, 124};

// Shared backing disc of the Go, Delete and BodySwitch icons. It has to be drawn before the
// symbol, which is painted on top of it.
void RoundButton(Canvas& c, RGBA base) {
  Look l;
  l.base = base;
  l.lip = 14;
  Blob(c, Circle(kC, 100), l);
}

/// An arrow along a circle, with its head at the `toDeg` end.
Sdf CurvedArrow(V2 centre, float r, float fromDeg, float toDeg, float w) {
  // n points outwards from the circle and t along it towards growing angles, which is clockwise on
  // screen because y runs down. The head's tip lies 22 pixels ahead of e along t, and its two back
  // corners lie 6 behind.
  float a = toDeg * kPi / 180;
  V2 n{std::cos(a), std::sin(a)}, t{-std::sin(a), std::cos(a)};
  V2 e = centre + n * r;
  Sdf head = Offset(Polygon({e + t * 22, e + n * 22 - t * 6, e - n * 22 - t * 6}), 2);
  // The arc stops 6 degrees early so that its end meets the back of the head instead of running
  // into the tip. At radius 54 that is about 5.7 pixels, close to the 6 pixels by which the back
  // corners trail.
  return Union(Arc(centre, r, w, fromDeg, toDeg - 6), head);
}

// Lays the key out flat, bow to the left and teeth hanging down at the right, then turns the whole
// about `at`. With k = 1 it reaches from 92 pixels left of `at` to 88 right, so the pivot is close
// to its middle.
Sdf KeyShape(V2 at, float k, float turn) {
  Sdf head = Subtract(Circle({at.x - 48 * k, at.y}, 44 * k), Circle({at.x - 48 * k, at.y}, 18 * k));
  Sdf shaft = Box({at.x + 30 * k, at.y}, {56 * k, 12 * k}, 6 * k);
  Sdf teeth = Union(Box({at.x + 58 * k, at.y + 20 * k}, {9 * k, 16 * k}, 4 * k), Box({at.x + 80 * k, at.y + 16 * k}, {8 * k, 12 * k}, 4 * k));
  return Turn(Union({head, shaft, teeth}), at, turn);
}

void GoldKey(Canvas& c, V2 at, float k, float turn) {
  Look l;
  l.base = color::Gold();
  // The outline stops thinning below k = 0.6, so a small key keeps a readable edge: k = 0.55 gives
  // 4.2 pixels, not 3.85. The lip has no such floor and shrinks to 3.3.
  l.outlineWidth = 7 * std::max(k, 0.6f);
  l.lip = 6 * k;
  l.shadow = 0.18f;
  Blob(c, KeyShape(at, k, turn), l);
}

// The front box spans x 34 to 222 and y 116 to 220. Its two metal bands sit at x 70 and 186, the
// same as in ChestLid, so the straps line up when both parts are drawn; move them together.
void ChestBody(Canvas& c) {
  Look wood;
  wood.base = color::Wood();
  wood.lip = 12;
  Blob(c, Box({128, 168}, {94, 52}, 14), wood);
  Detail(c, Box({128, 150}, {82, 4}, 2), Darker(color::Wood(), 0.25f), 0);
  for (float x : {70.0f, 186.0f}) Detail(c, Box({x, 168}, {11, 50}, 4), Hex(0xf2b233), 0.3f);
}

// Draw this after ChestBody: the strip along the lid's lower edge spans y 108 to 124 and covers
// the top 8 pixels of the body, hiding the joint. The rest is the upper half of an ellipse, cut at
// y 118.
void ChestLid(Canvas& c) {
  Look wood;
  wood.base = Lighter(color::Wood(), 0.08f);
  wood.lip = 8;
  Sdf lid = Union(Intersect(Ellipse({128, 118}, {94, 54}), Above(118)), Box({128, 116}, {94, 8}, 4));
  Blob(c, lid, wood);
  // The bands are plain boxes taller than the lid. Cutting them with the lid shrunk by one pixel
  // gives them its curved top and keeps them inside its edge.
  for (float x : {70.0f, 186.0f}) Detail(c, Intersect(Box({x, 96}, {11, 40}, 0), Offset(lid, -1)), Hex(0xf2b233), 0.3f);
}

// The plate spans y 108 to 156, across the seam between lid and body, so it goes on after both.
// ChestOpen uses it without a lid, where it stands 8 pixels above the body's top edge.
void ChestLock(Canvas& c) {
  Look gold;
  gold.base = color::Gold();
  gold.outlineWidth = 5;
  gold.lip = 5;
  gold.shadow = 0;
  Blob(c, Box({128, 132}, {20, 24}, 7), gold);
  c.Fill(Union(Circle({128, 128}, 6), Box({128, 138}, {3, 9}, 2)), Hex(0x4a2a10));
}

void Sparkle(Canvas& c, V2 at, float r) {
  c.Fill(Offset(Star(at, r, r * 0.28f, 4), 1), {1, 1, 0.85f, 0.95f});
}

// The parts are merged into one shape so that the outline runs around the whole hand, not around
// each finger. The Hand icon repeats the curled-finger and thumb capsules to draw them again on
// top, so a change here must be made there too.
Sdf HandShape() {
  Sdf finger = Capsule({104, 40}, {104, 132}, 21);
  Sdf palm = Box({136, 170}, {54, 52}, 30);
  Sdf curled = Union({Capsule({132, 126}, {176, 126}, 18), Capsule({136, 160}, {182, 160}, 18), Capsule({136, 194}, {176, 194}, 17)});
  Sdf thumb = Capsule({110, 178}, {76, 142}, 19);
  return Union({finger, palm, curled, thumb});
}

// Common base of the three emojis, drawn before their eyes and mouths. The blushes sit 58 pixels
// either side of the centre line.
void Face(Canvas& c) {
  Look l;
  l.base = color::Yellow();
  l.lip = 12;
  Blob(c, Circle(kC, 98), l);
  c.Soft(Ellipse({70, 150}, {16, 10}), 6, Hex(0xff7a7a, 0.45f));
  c.Soft(Ellipse({186, 150}, {16, 10}), 6, Hex(0xff7a7a, 0.45f));
}

void Mouth(Canvas& c) {
  // Taking away what lies above y 138 leaves the lower part of the disc, an open smile from y 138
  // to 188. The layers then go from back to front: a rim 5 pixels wider, the cavity, the tongue
  // and the teeth, the last two clipped to the mouth.
  Sdf mouth = Subtract(Circle({128, 136}, 52), Above(138));
  c.Fill(Offset(mouth, 5), Hex(0x5a2a14));
  c.Fill(mouth, Hex(0x7a1f1f));
  c.Fill(Intersect(mouth, Circle({128, 196}, 30)), Hex(0xff6f86));
  c.Fill(Intersect(mouth, Box({128, 144}, {44, 6})), Hex(0xffffff));
}

/// The application's icon: a car on its platform crossing the gap between two tables, on a sky tile.
void AppIcon(Canvas& c) {
  // The tile runs from 10 to 246 on both axes, which are also the ends of the gradient below.
  const Sdf tile = Box({128, 128}, {118, 118}, 44);
  c.Fill(tile, paint::Vertical(Hex(0x7fd4ff), Hex(0x3aa6ff), 10, 246));
  c.Fill(Intersect(tile, Circle({70, 64}, 26)), {1, 1, 1, 0.35f});
  Look table;
  table.base = color::Wood();
  table.lip = 12;
  table.shadow = 0;
  // The table boxes run past the canvas sides and are clipped to the tile shrunk by 4 pixels,
  // which leaves a border of sky. Their inner edges at x 88 and 168 form an 80-pixel gap, which
  // the car's platform spans from x 44 to 212.
  Blob(c, Intersect(Offset(tile, -4), Box({18, 206}, {70, 40}, 10)), table);
  Blob(c, Intersect(Offset(tile, -4), Box({238, 206}, {70, 40}, 10)), table);
  Look body;
  body.base = color::Orange();
  body.lip = 10;
  Blob(c, Box({128, 138}, {84, 16}, 8), body);
  Look cab;
  cab.base = color::Red();
  cab.lip = 8;
  Blob(c, Box({112, 106}, {34, 22}, 12), cab);
  Detail(c, Box({116, 102}, {18, 10}, 5), Hex(0xc8ecff, 0.95f), 0.4f);
  Look rubber;
  rubber.base = color::Rubber();
  rubber.outline = Hex(0x15171e);
  rubber.lip = 0;
  rubber.gloss = 0.16f;
  for (float x : {74.0f, 182.0f}) {
    Blob(c, Circle({x, 164}, 26), rubber);
    Detail(c, Circle({x, 164}, 12), Hex(0xd9dfea), 0.3f);
  }
}

}  // namespace

// Paints from back to front: a soft shadow 4 pixels lower, the outline as a grown copy of the
// letters, then the letters. An outline width of zero or less drops the shadow as well as the
// outline.
void Label(Canvas& c, const std::string& text, V2 centre, float height, RGBA fill, RGBA outline, float outlineWidth) {
  Sdf t = TextShape(text, centre, height);
  if (outlineWidth > 0) {
    c.Soft(Move(Offset(t, outlineWidth), {0, 4}), 3, {0, 0, 0, 0.2f});
    c.Fill(Offset(t, outlineWidth), outline);
  }
  // The gradient runs over the measured bounds of the text, so its full range falls on the letters
  // actually drawn, descenders included.
  Box2 b = c.Bounds(t);
  c.Fill(t, paint::Vertical(fill, Darker(fill, 0.08f), b.y0, b.y1));
}

// Appends one entry per icon, with its name, canvas size and drawing function, and draws nothing
// itself. The lambdas capture nothing, so an icon depends only on the canvas it is given. Inside
// each one, the order of calls is the order of depth.
void AddIcons(std::vector<SpriteDef>& out) {
  out.push_back({"AppIcon", 256, 256, AppIcon});
  out.push_back({"Go", 256, 256, [](Canvas& c) {
                   RoundButton(c, color::Green());
                   Label(c, "GO", {128, 122}, 66, color::White(), Hex(0x1f7a2a), 7);
                 }});
  out.push_back({"Delete", 256, 256, [](Canvas& c) {
                   RoundButton(c, color::Red());
                   Sdf body = Subtract(Polygon({{88, 104}, {168, 104}, {160, 186}, {96, 186}}), Union({Box({112, 146}, {4, 26}, 3), Box({128, 146}, {4, 26}, 3), Box({144, 146}, {4, 26}, 3)}));
                   Sdf can = Union({Offset(body, 4), Box({128, 90}, {50, 9}, 6), Subtract(Box({128, 76}, {16, 10}, 6), Box({128, 80}, {8, 5}, 2))});
                   // A darker copy grown by 6 pixels goes under the white shape and shows as a rim
                   // around it.
                   c.Fill(Offset(can, 6), Hex(0x8c1d2a));
                   Detail(c, can, color::White(), 0);
                 }});
  out.push_back({"BodySwitch", 256, 256, [](Canvas& c) {
                   RoundButton(c, color::Blue());
                   // Two arcs of 130 degrees, half a turn apart, leave gaps of 50 degrees from 330
                   // to 20 and from 150 to 200. Each arrow's tip needs that room, as it reaches 22
                   // pixels beyond the arc's end angle.
                   Sdf arrows = Union(CurvedArrow(kC, 54, 200, 330, 11), CurvedArrow(kC, 54, 20, 150, 11));
                   c.Fill(Offset(arrows, 6), Hex(0x1b4f8c));
                   Detail(c, arrows, color::White(), 0);
                 }});
  out.push_back({"Zoom", 256, 256, [](Canvas& c) {
                   Look frame;
                   frame.base = Hex(0x5b6cf0);
                   frame.lip = 0;
                   Look handle;
                   handle.base = color::Orange();
                   handle.lip = 6;
                   // The handle starts under the lens, about 54 pixels from its centre, so it is
                   // drawn first and the frame covers the joint.
                   Blob(c, Capsule({150, 150}, {206, 206}, 19), handle);
                   c.Fill(Circle({112, 112}, 62), Hex(0xc8ecff, 0.85f));
                   // A disc minus the same disc moved right and down leaves a crescent on the
                   // upper left, which reads as a glint on the glass.
                   c.Fill(Subtract(Circle({112, 112}, 56), Move(Circle({112, 112}, 56), {10, 12})), {1, 1, 1, 0.55f});
                   Blob(c, Shell(Circle({112, 112}, 64), 12), frame);
                   Sdf plus = Union(Capsule({88, 112}, {136, 112}, 9), Capsule({112, 88}, {112, 136}, 9));
                   c.Fill(Offset(plus, 5), Hex(0x24306e));
                   Detail(c, plus, color::White(), 0);
                 }});
  out.push_back({"Inventory", 256, 256, [](Canvas& c) {
                   Look bag;
                   bag.base = color::Orange();
                   bag.lip = 14;
                   Look strap = bag;
                   strap.base = Darker(color::Orange(), 0.2f);
                   strap.lip = 0;
                   // The strap spans y 34 to 86 and the bag starts at y 62, so drawing the strap
                   // first tucks its lower part behind the bag.
                   Blob(c, Shell(Box({128, 60}, {30, 26}, 22), 8), strap);
                   Blob(c, Box({128, 144}, {78, 82}, 36), bag);
                   Look pocket;
                   pocket.base = Lighter(color::Orange(), 0.12f);
                   pocket.outlineWidth = 5;
                   pocket.shadow = 0.12f;
                   pocket.lip = 6;
                   Blob(c, Box({128, 176}, {50, 32}, 16), pocket);
                   Blob(c, Box({128, 102}, {70, 26}, 24), pocket);
                   Look gold;
                   gold.base = color::Gold();
                   gold.outlineWidth = 4;
                   gold.shadow = 0;
                   gold.lip = 3;
                   // The clasp spans y 112 to 136, across the flap's lower edge at y 128, and so
                   // comes last.
                   Blob(c, Box({128, 124}, {12, 12}, 4), gold);
                 }});
  out.push_back({"Map", 256, 256, [](Canvas& c) {
                   const float xs[4] = {36, 96, 160, 220};
                   const float tops[4] = {66, 50, 66, 50};
                   std::vector<Sdf> panels;
                   // Panel i uses fold points i and i + 1, so neighbours share an edge exactly.
                   // The top alternates between y 66 and 50, and each bottom lies 140 lower, which
                   // gives the zigzag of a folded sheet.
                   for (int i = 0; i < 3; ++i)
                     panels.push_back(Polygon({{xs[i], tops[i]}, {xs[i + 1], tops[i + 1]}, {xs[i + 1], tops[i + 1] + 140}, {xs[i], tops[i] + 140}}));
                   Look paper;
                   paper.base = Hex(0xf6e2b3);
                   paper.lip = 8;
                   paper.outline = Hex(0x6b4a24);
                   Sdf map = Union(panels);
                   Blob(c, map, paper);
                   c.Fill(Intersect(panels[1], map), Hex(0x9c6b2e, 0.16f));
                   c.Fill(Intersect(map, Union(Circle({70, 120}, 26), Circle({182, 170}, 30))), Hex(0x6fcf5a, 0.9f));
                   c.Fill(Intersect(map, Arc({150, 40}, 110, 7, 105, 160)), Hex(0x4fb3ff, 0.9f));
                   // The dotted route climbs from (66, 176) to (154, 112) and leads towards the
                   // pin, whose point is at (168, 136).
                   for (int i = 0; i < 5; ++i) c.Fill(Circle({66 + 22.0f * float(i), 176 - 16.0f * float(i)}, 4), Hex(0xd23c3c));
                   Look pin;
                   pin.base = color::Red();
                   pin.outlineWidth = 5;
                   pin.lip = 0;
                   Blob(c, Union(Circle({168, 92}, 22), Polygon({{150, 102}, {186, 102}, {168, 136}})), pin);
                   c.Fill(Circle({168, 92}, 8), color::White());
                 }});
  out.push_back({"Coin", 256, 256, [](Canvas& c) {
                   Look l;
                   l.base = color::Gold();
                   l.outline = Hex(0x8a5200);
                   l.lip = 14;
                   Blob(c, Circle(kC, 96), l);
                   c.Fill(Shell(Circle(kC, 70), 5), Hex(0xd9930b));
                   Sdf star = Offset(Star({128, 128}, 44, 20, 5), 3);
                   // The same star in a darker gold, 4 pixels lower, makes the bright one drawn
                   // next look raised.
                   c.Fill(Move(star, {0, 4}), Hex(0xc47f06));
                   Detail(c, star, Hex(0xffe27a), 0.3f);
                 }});
  out.push_back({"KeyEmpty", 256, 256, [](Canvas& c) {
                   Look l;
                   l.base = Hex(0x4a5068, 0.55f);
                   l.outline = Hex(0x2e3244, 0.8f);
                   l.outlineWidth = 6;
                   l.lip = 0;
                   l.gloss = 0;
                   l.shadow = 0;
                   // Position, scale and turn match KeyGolden, so the two icons can replace each
                   // other without the key shifting. Keep them equal.
                   Blob(c, KeyShape({132, 128}, 1.0f, -35), l);
                 }});
  out.push_back({"KeyGolden", 256, 256, [](Canvas& c) {
                   GoldKey(c, {132, 128}, 1.0f, -35);
                   Sparkle(c, {70, 60}, 18);
                   Sparkle(c, {200, 196}, 12);
                 }});
  out.push_back({"ChestClosed", 256, 256, [](Canvas& c) {
                   ChestBody(c);
                   ChestLid(c);
                   ChestLock(c);
                 }});
  out.push_back({"ChestWithKey", 256, 256, [](Canvas& c) {
                   ChestBody(c);
                   ChestLid(c);
                   ChestLock(c);
                   GoldKey(c, {178, 150}, 0.55f, 30);
                 }});
  out.push_back({"ChestOpen", 256, 256, [](Canvas& c) {
                   Look inside;
                   inside.base = Darker(color::Wood(), 0.3f);
                   inside.lip = 0;
                   // Built from back to front: the lid's inside, a glow, the dark opening, the
                   // coins and then the body. The body's top edge at y 116 hides the lower part of
                   // the coins, so they seem to lie in the chest; the one at y 110 shows 22 pixels
                   // above the edge.
                   Blob(c, Box({128, 70}, {90, 36}, 16), inside);
                   c.Soft(Ellipse({128, 118}, {96, 46}), 18, Hex(0xfff2a0, 0.8f));
                   c.Fill(Box({128, 124}, {86, 14}, 8), Hex(0x4a2a10));
                   Look coin;
                   coin.base = color::Gold();
                   coin.outlineWidth = 4;
                   coin.lip = 4;
                   coin.shadow = 0;
                   for (V2 p : {V2{92, 118}, V2{124, 110}, V2{160, 118}, V2{108, 124}, V2{146, 126}}) Blob(c, Circle(p, 16), coin);
                   ChestBody(c);
                   ChestLock(c);
                   Sparkle(c, {60, 50}, 20);
                   Sparkle(c, {200, 40}, 14);
                   Sparkle(c, {214, 110}, 10);
                 }});
  out.push_back({"Lock", 256, 256, [](Canvas& c) {
                   Look steel;
                   steel.base = Hex(0xc7d0df);
                   steel.lip = 0;
                   // With y running down, 180 to 360 degrees is the upper half circle. It ends at
                   // x 82 and 174, where the two straight legs take over. These reach y 149 and
                   // the case starts at y 106, so the shackle is drawn first and its ends
                   // disappear behind the case.
                   Blob(c, Union({Arc({128, 104}, 46, 13, 180, 360), Capsule({82, 104}, {82, 136}, 13), Capsule({174, 104}, {174, 136}, 13)}), steel);
                   Look gold;
                   gold.base = color::Gold();
                   gold.lip = 14;
                   Blob(c, Box({128, 164}, {74, 58}, 20), gold);
                   c.Fill(Union(Circle({128, 152}, 15), Box({128, 176}, {7, 18}, 3)), Hex(0x6b3a07));
                 }});
  out.push_back({"Star", 256, 256, [](Canvas& c) {
                   Look l;
                   l.base = color::Yellow();
                   l.outline = Hex(0x9a5a00);
                   l.lip = 12;
                   // With one point up, a five-pointed star reaches 86 above its centre but only
                   // about 70 below. Centring it at y 136 makes it span about 50 to 206 before the
                   // offset, which is even around the canvas middle.
                   Blob(c, Offset(Star({128, 136}, 86, 40, 5), 10), l);
                 }});
  out.push_back({"EmojiHappy", 256, 256, [](Canvas& c) {
                   Face(c);
                   for (float x : {92.0f, 164.0f}) {
                     c.Fill(Ellipse({x, 100}, {13, 19}), Hex(0x3b2212));
                     // Both highlights are shifted the same way, right and up, as if lit from one
                     // side; mirroring them would make the eyes look crossed.
                     c.Fill(Circle({x + 4, 93}, 5), color::White());
                   }
                   Mouth(c);
                 }});
  out.push_back({"EmojiWow", 256, 256, [](Canvas& c) {
                   Face(c);
                   for (float x : {90.0f, 166.0f}) {
                     Sdf eye = Offset(Star({x, 104}, 26, 12, 5), 3);
                     c.Fill(Offset(eye, 4), Hex(0x9a1f1f));
                     Detail(c, eye, Hex(0xff4d5a), 0.35f);
                   }
                   Mouth(c);
                 }});
  // The failure panel's face: worried brows, downcast eyes and a frown.
  out.push_back({"EmojiSad", 256, 256, [](Canvas& c) {
                   Face(c);
                   for (float x : {92.0f, 164.0f}) {
                     c.Fill(Ellipse({x, 108}, {12, 16}), Hex(0x3b2212));
                     c.Fill(Circle({x + 3, 102}, 4), color::White());
                   }
                   // The brows' inner ends are the higher ones, at y 66 against 78 outside, which
                   // makes the face worried. Swapping the heights would make it angry.
                   c.Fill(Capsule({70, 78}, {110, 66}, 6), Hex(0x5a2a14));
                   c.Fill(Capsule({146, 66}, {186, 78}, 6), Hex(0x5a2a14));
                   // These angles pass through 270, which is straight up on screen, so the stroke
                   // is the top of a circle: its middle is at y 160 and its ends are near y 183.
                   Sdf frown = Arc({128, 200}, 40, 9, 205, 335);
                   c.Fill(Offset(frown, 3), Hex(0x5a2a14));
                   c.Fill(frown, Hex(0x7a1f1f));
                   c.Soft(Ellipse({180, 140}, {9, 14}), 3, Hex(0x6fc3ff, 0.9f));
                 }});
  out.push_back({"Hand", 256, 256, [](Canvas& c) {
                   Look skin;
                   skin.base = color::Skin();
                   skin.outline = Hex(0x7a4426);
                   skin.lip = 0;
                   skin.gloss = 0;
                   Blob(c, HandShape(), skin);
                   // The curled fingers and the thumb, each drawn over the palm so the knuckles read.
                   const RGBA crease = Hex(0xd08a63);
                   // Drawn from the lowest finger to the highest. The centres are 34 pixels apart
                   // while the radii add up to 35 or 36, so each finger slightly overlaps the one
                   // below and its crease stays visible between them.
                   for (Sdf f : {Capsule({136, 194}, {176, 194}, 17), Capsule({136, 160}, {182, 160}, 18), Capsule({132, 126}, {176, 126}, 18)}) {
                     c.Fill(Offset(f, 3), crease);
                     Detail(c, f, color::Skin(), 0);
                   }
                   for (float y : {120.0f, 154.0f, 188.0f}) c.Fill(Capsule({150, y}, {172, y}, 4), {1, 1, 1, 0.45f});
                   // The same capsule as the thumb in HandShape, so it falls exactly within the
                   // outline already drawn.
                   Sdf thumb = Capsule({110, 178}, {76, 142}, 19);
                   c.Fill(Offset(thumb, 3), crease);
                   Detail(c, thumb, color::Skin(), 0);
                   c.Fill(Capsule({92, 34}, {92, 110}, 5), {1, 1, 1, 0.4f});
                   c.Fill(Box({104, 36}, {11, 12}, 8), Hex(0xffeede));
                   Look cuff;
                   cuff.base = color::Blue();
                   cuff.lip = 6;
                   cuff.shadow = 0.15f;
                   // The cuff starts at y 210 and the palm ends at y 222, so it is drawn last to
                   // cover the wrist's lower edge.
                   Blob(c, Box({140, 228}, {56, 18}, 8), cuff);
                 }});
}

}  // namespace spritegen
