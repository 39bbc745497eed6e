// Part icons: the platform, tyres in three sizes and four designs, two weights and five car bodies.
#include <cmath>
#include <string>

#include "Look.h"
#include "Sprites.h"

namespace spritegen {

using namespace shape;

namespace {

constexpr float kPi = 3.14159265358979f;
const V2 kC{128, 126};

// Draws from back to front: tread, hub, the design's dark cut-outs, then the cap over the middle.
// A size other than 0 or 1 draws the large tyre, but design indexes hubs and must be 0 to 3.
void Tyre(Canvas& c, int size, int design) {
  const float R = size == 0 ? 72.0f : size == 1 ? 88.0f : 102.0f;
  const int blocks = size == 0 ? 14 : size == 1 ? 16 : 18;
  // Tread blocks notched out of the rim.
  std::vector<Sdf> notches;
  for (int i = 0; i < blocks; ++i) {
    float a = 360.0f * float(i) / float(blocks);
    V2 d = Rot({1, 0}, a);
    // The box is centred on the rim and turned by its own angle, so its first half extent points
    // along the radius and just the inner half bites. With R = 72 that is about 5 px deep.
    notches.push_back(TurnedBox(kC + d * R, {R * 0.07f, R * 0.09f}, 3, a));
  }
  Look rubber;
  rubber.base = color::Rubber();
  rubber.outline = Hex(0x15171e);
  rubber.lip = 0;
  rubber.gloss = 0.16f;
  Sdf tyre = Subtract(Circle(kC, R), Union(notches));
  Blob(c, tyre, rubber);
  c.Fill(Shell(Circle(kC, R * 0.8f), 2.5f), Hex(0x555b6b));
  const RGBA hubs[4] = {Hex(0xd9dfea), color::Red(), color::Blue(), color::Gold()};
  const RGBA hub = hubs[design];
  // The hub takes a smaller share of a bigger tyre, yet still grows: about 40, 48 and 53 px.
  const float r = R * (size == 0 ? 0.56f : size == 1 ? 0.54f : 0.52f);
  Look rim;
  rim.base = hub;
  rim.outlineWidth = 5;
  rim.lip = 0;
  rim.shadow = 0.2f;
  rim.shadowDrop = 3;
  Blob(c, Circle(kC, r), rim);
  const RGBA dark = Darker(hub, 0.5f);
  if (design == 0) {
    for (int i = 0; i < 5; ++i) c.Fill(Circle(kC + Rot({0, -r * 0.58f}, 72.0f * float(i)), r * 0.18f), dark);
  } else if (design == 1) {
    Sdf star = Offset(Star(kC, r * 0.86f, r * 0.3f, 5), 2);
    // The star is cut out of the dark disc, so the hub colour showing through forms five spokes.
    c.Fill(Subtract(Circle(kC, r * 0.86f), star), dark);
  } else if (design == 2) {
    for (int i = 0; i < 6; ++i) {
      V2 d = Rot({0, -1}, 60.0f * float(i));
      c.Fill(Capsule(kC + d * (r * 0.4f), kC + d * (r * 0.72f), r * 0.1f), dark);
    }
  } else {
    c.Fill(Shell(Circle(kC, r * 0.68f), r * 0.09f), dark);
    // The extra 45 degrees puts the squares on the diagonals, where their own turn of 45 lines
    // their sides up with the radius.
    for (int i = 0; i < 4; ++i) c.Fill(TurnedBox(kC + Rot({0, -r * 0.68f}, 90.0f * float(i) + 45), {r * 0.12f, r * 0.12f}, 2, 45), dark);
  }
  // Copied once rim is filled in, so the cap inherits its zero lip.
  Look cap = rim;
  cap.base = Lighter(hub, 0.2f);
  cap.outlineWidth = 4;
  cap.shadow = 0;
  Blob(c, Circle(kC, r * 0.26f), cap);
  for (int i = 0; i < 5; ++i) c.Fill(Circle(kC + Rot({0, -r * 0.14f}, 72.0f * float(i)), r * 0.04f), dark);
}

void Platform(Canvas& c) {
  Look wood;
  wood.base = color::Wood();
  wood.outline = Hex(0x5a2e12);
  wood.lip = 12;
  Sdf plank = Box(kC, {108, 34}, 12);
  Blob(c, plank, wood);
  RGBA grain = Hex(0x8c4f22, 0.55f);
  // Clipping to the plank shrunk by 6 px keeps the grain off the edge, even if a line is made
  // longer.
  c.Fill(Intersect(Offset(plank, -6), Union({Capsule({40, 112}, {150, 110}, 2), Capsule({100, 134}, {214, 136}, 2),
                                             Capsule({36, 146}, {90, 146}, 2), Capsule({170, 118}, {220, 118}, 2)})),
         grain);
  c.Fill(Shell(Ellipse({118, 124}, {14, 7}), 1.6f), grain);
  Look bolt;
  bolt.base = Hex(0xc7d0df);
  bolt.outlineWidth = 4;
  bolt.lip = 0;
  bolt.shadow = 0;
  for (float x : {44.0f, 212.0f}) {
    Blob(c, Circle({x, 126}, 10), bolt);
    c.Fill(TurnedBox({x, 126}, {7, 1.8f}, 1, 45), Hex(0x5b6275));
  }
}

void Weight(Canvas& c, int design) {
  if (design == 0) {
    Look iron;
    iron.base = Hex(0x5f6a80);
    iron.lip = 14;
    // The hole reaches down to y 106, but the body, grown by 8, starts at 94 and fills the lower
    // part. The union gets a single outline with no seam between handle and body.
    Sdf handle = Subtract(Box({128, 82}, {40, 34}, 26), Box({128, 86}, {22, 20}, 14));
    Sdf body = Offset(Polygon({{84, 102}, {172, 102}, {204, 206}, {52, 206}}), 8);
    Blob(c, Union(handle, body), iron);
    Label(c, "KG", {128, 160}, 38, Hex(0xe6ebf5), Hex(0x2e3446), 5);
  } else {
    Look bell;
    bell.base = color::Purple();
    bell.lip = 14;
    Sdf handle = Subtract(Box({128, 74}, {52, 40}, 34), Box({128, 80}, {32, 24}, 20));
    Blob(c, Union(handle, Circle({128, 152}, 72)), bell);
    Label(c, "KG", {128, 158}, 40, color::White(), Hex(0x3b1f7a), 5);
  }
}

// The car faces right, so cabinFront must be greater than cabinBack. As y grows downwards, a
// smaller cabinTop gives a taller cabin.
struct BodyStyle {
  RGBA paint;
  float cabinTop;    // y of the roof
  float cabinFront;  // x where the windscreen meets the bonnet
  float cabinBack;   // x where the rear window meets the boot
  // When set, the roof starts at x 128 and cabinBack is ignored.
  bool pickup = false;
  bool sign = false;
};

// Joins hull and cabin into one silhouette before outlining it, then lays windows, door seam and
// lamps on top.
void Body(Canvas& c, const BodyStyle& s) {
  Look car;
  car.base = s.paint;
  car.lip = 12;
  Sdf lower = Box({128, 154}, {110, 32}, 22);
  float back = s.pickup ? 128 : s.cabinBack;
  // The cabin's foot at y 132 lies below the hull's top at 122, so the two overlap and no gap
  // opens. The offset rounds the corners and lifts the roof edge 8 px above cabinTop.
  Sdf cabin = Offset(Polygon({{back - 22, 132}, {back, s.cabinTop}, {s.cabinFront, s.cabinTop}, {s.cabinFront + 34, 132}}), 8);
  Sdf arches = Union(Circle({70, 190}, 34), Circle({190, 190}, 34));
  // Cutting the arches from the finished union makes the outline follow the wheel openings.
  Sdf body = Subtract(Union(lower, cabin), arches);
  // Drawn before the body, so the roof hides the sign's foot. For the taxi the sign ends at y 76
  // while the roof edge is at 72.
  if (s.sign) {
    Look sign;
    sign.base = Hex(0xffffff);
    sign.outlineWidth = 5;
    sign.lip = 0;
    sign.shadow = 0;
    Blob(c, Box({(back + s.cabinFront) / 2, s.cabinTop - 14}, {22, 10}, 5), sign);
  }
  Blob(c, body, car);
  // Windows split by a pillar.
  Sdf glass = Intersect(Offset(cabin, -11), Above(130));
  Sdf pillar = Box({(back + s.cabinFront) / 2 + 6, 110}, {5, 40});
  c.Fill(Subtract(glass, pillar), paint::Vertical(Hex(0xdff6ff), Hex(0x7cc8f0), s.cabinTop, 130));
  c.Fill(Intersect(Subtract(glass, pillar), TurnedBox({150, 100}, {8, 60}, 0, 30)), {1, 1, 1, 0.5f});
  // The door seam shares the pillar's x, so the two must move together.
  c.Fill(Box({(back + s.cabinFront) / 2 + 6, 150}, {1.6f, 16}), Alpha(Darker(s.paint, 0.45f), 0.8f));
  c.Fill(Box({214, 146}, {9, 7}, 4), Hex(0xfff3a0));
  c.Fill(Box({42, 146}, {7, 7}, 3), Hex(0xff5a5a));
}

}  // namespace

void AddParts(std::vector<SpriteDef>& out) {
  out.push_back({"Platform", 256, 256, [](Canvas& c) { Platform(c); }});
  const char* sizes[3] = {"Small", "Medium", "Large"};
  for (int d = 0; d < 4; ++d)
    for (int s = 0; s < 3; ++s) {
      std::string name = "Tyre";
      name += sizes[s];
      name += "Design";
      name += std::to_string(d + 1);
      out.push_back({name, 256, 256, [s, d](Canvas& c) { Tyre(c, s, d); }});
    }
  // Gives Weight0 and Weight1; AddMap continues the numbering from 2, so another weight here would
  // clash with its names.
  for (int w = 0; w < 2; ++w) out.push_back({"Weight" + std::to_string(w), 256, 256, [w](Canvas& c) { Weight(c, w); }});
  const BodyStyle bodies[5] = {
      {color::Red(), 96, 152, 92},                           // low sports car
      {color::Blue(), 84, 150, 80, true},                    // pickup with a bed behind the cab
      {color::Yellow(), 80, 160, 86, false, true},           // taxi with its roof sign
      {color::Green(), 70, 168, 62},                         // boxy jeep
      {color::Purple(), 64, 182, 48},                        // tall van
  };
  for (int b = 0; b < 5; ++b) {
    // The closure keeps its own copy, as the array is gone by the time it draws.
    BodyStyle st = bodies[b];
    out.push_back({"Body" + std::to_string(b), 256, 256, [st](Canvas& c) { Body(c, st); }});
  }
}

}  // namespace spritegen
