// Skin icons of the inventory and the HUD's part buttons: each car body design and each weight design drawn as
// the car shows it (same colours and details as the prefab meshes), so a chosen skin is recognisable at a glance.
#include <string>
#include <vector>

#include "Look.h"
#include "Sprites.h"

namespace spritegen {

using namespace shape;

namespace {

// Bodies are seen from the side, front to the right, 180 px per metre around the body's centre.
constexpr float kBodyScale = 180;
const V2 kBody{128, 132};
// Flips the axis: shapes are given in metres with y up, but image y runs down. BodyAt(0.58, 0.04)
// gives (232.4, 124.8).
V2 BodyAt(float x, float y) { return {kBody.x + x * kBodyScale, kBody.y - y * kBodyScale}; }
// Takes full sizes and returns the half extents that Box expects, so a 1.2 by 0.28 m slab becomes
// 108 by 25.2 px.
V2 BodyHalf(float sx, float sy) { return {sx * kBodyScale * 0.5f, sy * kBodyScale * 0.5f}; }

Look Solid(RGBA base, float lip = 10) {
  Look l;
  l.base = base;
  l.lip = lip;
  return l;
}

// The radii are plain pixels, so changing kBodyScale moves the wheels but does not resize them.
void Wheel(Canvas& c, V2 at) {
  Look rubber = Solid(color::Rubber(), 0);
  rubber.outline = Hex(0x15171e);
  rubber.outlineWidth = 5;
  rubber.gloss = 0.16f;
  rubber.shadow = 0.15f;
  Blob(c, Circle(at, 26), rubber);
  Detail(c, Circle(at, 12), Hex(0xd9dfea), 0.2f);
}

// `wheelX` holds metres from the body's centre. `details` receives the slab so that a design can
// clip its marks to it; designs that don't need this ignore the argument.
struct BodyDesign {
  RGBA paint;
  float corner;  // rounding of the slab, metres
  float wheelX[2];
  void (*details)(Canvas&, const Sdf& slab);
};

void BodyIcon(Canvas& c, const BodyDesign& d, float height = 0.28f, float drop = 0) {
  const Sdf slab = Box(BodyAt(0, -drop), BodyHalf(1.2f, height), d.corner * kBodyScale);
  Blob(c, slab, Solid(d.paint, 9));
  d.details(c, slab);
  for (float x : d.wheelX) Wheel(c, BodyAt(x, -0.15f));
}

void RacerDetails(Canvas& c, const Sdf&) {
  // Half the stripe is 90 px, which ends before the slab's 12.6 px corners start to curve at 95.4
  // px from the centre.
  Detail(c, Box(BodyAt(0, 0.128f), BodyHalf(1.0f, 0.035f), 3), color::White(), 0);
  // These pieces straddle the slab's ends: the right one spans 232.4 to 243.2 px, while the slab
  // stops at 236.
  for (float x : {0.61f, -0.61f}) Detail(c, Box(BodyAt(x, -0.06f), BodyHalf(0.06f, 0.1f), 4), Hex(0x3a3f4b), 0.2f);
  Detail(c, Circle(BodyAt(0.58f, 0.04f), 8), Hex(0xfff6c8), 0.3f);
}

void RampDetails(Canvas& c, const Sdf&) {
  // The base at 0.12 m lies below the slab's top at 0.14 m, so no gap shows between them. The
  // offset rounds the three corners.
  const Sdf wedge = Offset(Polygon({BodyAt(-0.6f, 0.12f), BodyAt(-0.6f, 0.5f), BodyAt(-0.02f, 0.12f)}), 4);
  Blob(c, wedge, Solid(Hex(0xff9f1c), 8));
  // The upright bar is taller than the wedge is at that point; intersecting it with the wedge
  // shrunk by 2 px cuts its top along the slope and keeps it off the edge.
  Detail(c, Intersect(Box(BodyAt(-0.45f, 0.3f), BodyHalf(0.04f, 0.4f)), Offset(wedge, -2)), Hex(0x3a3f4b), 0);
}

void BusDetails(Canvas& c, const Sdf&) {
  Detail(c, Box(BodyAt(0, 0.128f), BodyHalf(1.1f, 0.03f), 2), color::White(), 0);
  // Centres are 0.25 m apart and each pane is 0.18 m wide, which leaves 12.6 px between panes.
  for (float x : {-0.38f, -0.13f, 0.12f, 0.37f})
    Detail(c, Box(BodyAt(x, 0.04f), BodyHalf(0.18f, 0.1f), 4), Hex(0xdff4ff), 0.5f);
}

void SpoilerDetails(Canvas& c, const Sdf&) {
  // The post runs from 0.09 to 0.23 m. Its foot sinks under this design's slab top at 0.1 m, and
  // the plate drawn next covers its head.
  Blob(c, Box(BodyAt(-0.52f, 0.16f), BodyHalf(0.04f, 0.14f), 2), Solid(Hex(0x2f3038), 0));
  Blob(c, Box(BodyAt(-0.55f, 0.23f), BodyHalf(0.2f, 0.05f), 3), Solid(color::White(), 0));
  Detail(c, Circle(BodyAt(0, -0.02f), 16), color::White(), 0.2f);
}

void TruckDetails(Canvas& c, const Sdf& slab) {
  // The strip reaches 0.61 m but the slab ends at 0.6 m, so the intersection trims the overhang.
  Detail(c, Intersect(Box(BodyAt(0.59f, 0), BodyHalf(0.04f, 0.16f), 2), slab), Hex(0x3a3f4b), 0);
  Detail(c, Box(BodyAt(0, 0.12f), BodyHalf(1.1f, 0.04f), 3), Hex(0xffd23f), 0.3f);
}

// Weights are seen from the front, 850 px per metre around the weight's centre.
constexpr float kWeightScale = 850;
const V2 kWeight{128, 128};
V2 WeightAt(float x, float y) { return {kWeight.x + x * kWeightScale, kWeight.y - y * kWeightScale}; }
// Sizes are full extents in metres and `r` is in metres too: a width of 0.2 becomes a half extent
// of 85 px.
Sdf WeightBox(float x, float y, float sx, float sy, float r = 0) {
  return Box(WeightAt(x, y), {sx * kWeightScale * 0.5f, sy * kWeightScale * 0.5f}, r * kWeightScale);
}

const RGBA kSteel = Hex(0xc9d1dc);

void Kettlebell(Canvas& c) {
  const RGBA orange = Hex(0xff8c42);
  // The handle is a loop whose lower half disappears into the bell.
  Blob(c, Shell(Box(WeightAt(0, 0.045f), {0.06f * kWeightScale, 0.04f * kWeightScale}, 0.03f * kWeightScale), 11),
       Solid(orange, 0));
  // At this height the bell is only about 0.08 m wide, so the 0.12 m foot shows on both sides once
  // the bell is painted over it.
  Blob(c, WeightBox(0, -0.09f, 0.12f, 0.022f, 0.006f), Solid(orange, 0));
  Blob(c, Circle(WeightAt(0, -0.015f), 0.085f * kWeightScale), Solid(Hex(0x3a3f4b), 14));
}

void IronBlock(Canvas& c) {
  const Sdf block = WeightBox(0, 0, 0.2f, 0.19f, 0.03f);
  const Sdf band = WeightBox(0, 0.02f, 0.205f, 0.05f);
  // The band is about 2 px wider than the block on each side. Drawing the union as one blob gives
  // both a common silhouette, and the 4 px offset below lets the colour reach the band's ends.
  Blob(c, Union(block, band), Solid(Hex(0x5b6270), 14));
  Detail(c, Intersect(band, Offset(block, 4)), Hex(0xffd23f), 0.3f);
}

void Dumbbell(Canvas& c) {
  Blob(c, WeightBox(0, -0.04f, 0.2f, 0.03f, 0.01f), Solid(kSteel, 0));
  // Mirrors the three pieces about the centre. The outermost reaches 0.101 m and so hides the
  // bar's end at 0.1 m.
  for (float s : {-1.0f, 1.0f}) {
    Blob(c, WeightBox(s * 0.095f, -0.04f, 0.012f, 0.04f, 0.004f), Solid(kSteel, 0));
    Blob(c, WeightBox(s * 0.075f, -0.04f, 0.02f, 0.09f, 0.006f), Solid(Hex(0xc9303c), 0));
    Blob(c, WeightBox(s * 0.045f, -0.04f, 0.03f, 0.12f, 0.008f), Solid(color::Red(), 6));
  }
}

void PlateStack(Canvas& c) {
  Blob(c, WeightBox(0, -0.005f, 0.03f, 0.19f, 0.01f), Solid(kSteel, 0));
  const float widths[3] = {0.2f, 0.17f, 0.14f};
  for (int i = 0; i < 3; ++i) {
    // The step equals the plate height, so the plates at -0.08, -0.04 and 0 touch without
    // overlapping. The rod, painted earlier, shows only above them.
    const float y = -0.08f + 0.04f * float(i);
    Blob(c, WeightBox(0, y, widths[i], 0.04f, 0.01f), Solid(color::Blue(), 6));
    Detail(c, WeightBox(0, y, 0.05f, 0.012f, 0.005f), Lighter(color::Blue(), 0.55f), 0);
  }
  Blob(c, Circle(WeightAt(0, 0.09f), 0.025f * kWeightScale), Solid(kSteel, 0));
}

void Anvil(Canvas& c) {
  const RGBA steel = Hex(0x6f7fa0);
  Blob(c, WeightBox(0, -0.075f, 0.15f, 0.05f, 0.008f), Solid(color::Wood(), 8));
  const Sdf horn = Offset(Polygon({WeightAt(0.04f, 0.055f), WeightAt(0.1f, 0.0325f), WeightAt(0.04f, 0.01f)}), 2);
  // Foot, waist and top meet exactly at -0.03 and 0.01 m, and the horn starts at the top's right
  // edge, 0.04 m. The union makes them one shape without seams.
  const Sdf iron = Union({WeightBox(0, -0.04f, 0.14f, 0.02f, 0.004f), WeightBox(0, -0.01f, 0.06f, 0.04f),
                          WeightBox(-0.03f, 0.0325f, 0.14f, 0.045f, 0.008f), horn});
  Blob(c, iron, Solid(steel, 6));
  Detail(c, WeightBox(-0.03f, 0.05f, 0.12f, 0.008f, 0.003f), Lighter(steel, 0.5f), 0);
}

void GoldBars(Canvas& c) {
  Look gold = Solid(color::Gold(), 7);
  gold.outline = Hex(0x8a5a00);
  // A pyramid listed from the bottom up, so upper bars paint over lower ones. Rows rise by one bar
  // height, 0.045 m, and shift by half the 0.066 m spacing.
  const struct { float x, y; } bars[6] = {{-0.066f, -0.0775f}, {0, -0.0775f}, {0.066f, -0.0775f},
                                          {-0.033f, -0.0325f}, {0.033f, -0.0325f}, {0, 0.0125f}};
  for (const auto& b : bars) {
    Blob(c, WeightBox(b.x, b.y, 0.062f, 0.045f, 0.006f), gold);
    Detail(c, WeightBox(b.x, b.y + 0.008f, 0.036f, 0.006f, 0.003f), Lighter(color::Gold(), 0.6f), 0);
  }
}

}  // namespace

// The array index becomes part of the sprite name, so reordering either list changes which picture
// each name gets.
void AddSkins(std::vector<SpriteDef>& out) {
  // In the order of the car's body designs (PlatformMeshes).
  const BodyDesign bodies[5] = {
      {Hex(0xff5a4e), 0.07f, {-0.4f, 0.4f}, RacerDetails},
      {Hex(0xffc93c), 0.05f, {-0.45f, 0.3f}, RampDetails},
      {Hex(0x3d8bff), 0.09f, {-0.4f, 0.4f}, BusDetails},
      {Hex(0x4cd07d), 0.1f, {-0.4f, 0.4f}, SpoilerDetails},
      {Hex(0xb06bff), 0.05f, {-0.45f, 0.4f}, TruckDetails},
  };
  for (int b = 0; b < 5; ++b) {
    // The lambda runs after this function has returned, so it captures a copy; a reference into
    // the local array would dangle.
    const BodyDesign d = bodies[b];
    // The test goes by position, so moving this entry in `bodies` means changing the index too.
    const bool low = b == 3;  // the racer's body sits lower and thinner
    out.push_back({"SkinBody" + std::to_string(b), 256, 256,
                   [d, low](Canvas& c) { BodyIcon(c, d, low ? 0.24f : 0.28f, low ? 0.02f : 0); }});
  }
  // In the order of the weight designs (WeightMeshes).
  void (*weights[6])(Canvas&) = {Kettlebell, IronBlock, Dumbbell, PlateStack, Anvil, GoldBars};
  for (int w = 0; w < 6; ++w) out.push_back({"SkinWeight" + std::to_string(w), 256, 256, weights[w]});
}

}  // namespace spritegen
