/*
 * Turns an image's rectangle, sprite and fill settings into shapes for the 2D layer. Draw settles
 * the colour and the rectangle first, then takes one path: up to nine quads for a sliced sprite
 * with borders, a single quad for whole images and straight bars, or a triangle fan for radial
 * fills. Vertices collect in two shared buffers that Flush submits and empties, so a path that
 * adds vertices has to end with a Flush using their texture.
 */
#include "engine/ui/Image.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

GAPCAR_REFLECT(engine::Image, engine::Graphic) {
  t.Field("sprite", &Image::sprite);
  // "type" names the component in content, so the field is "imageType" there.
  t.Field("imageType", &Image::type);
  t.Field("preserveAspect", &Image::preserveAspect);
  t.Field("fillMethod", &Image::fillMethod);
  t.Field("fillOrigin", &Image::fillOrigin);
  t.Field("fillAmount", &Image::fillAmount);
  t.Field("fillClockwise", &Image::fillClockwise);
  t.Field("fillCenter", &Image::fillCenter);
  t.Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
  t.Field("cornerRadius", &Image::cornerRadius);
  t.Method("SetNativeSize", &Image::SetNativeSize);
}

namespace {

// Scratch buffers for one image's shapes; the UI is drawn on the main thread only.
std::vector<Vertex2D> g_vertices;
std::vector<uint32_t> g_indices;

Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }

void AddVertex(const UiDrawContext& ctx, Vec2 local, Vec2 uvUp, Color c) {
  Vertex2D v;
  v.position = ctx.ToScreen(local);
  // Texture rows are stored top first: v up from the bottom is 1 - t.
  v.uv = {uvUp.x, 1 - uvUp.y};
  v.color = c;
  v.params = {0, 0, 0, 0};
  v.local = {};
  g_vertices.push_back(v);
}

// Empty rectangles add nothing, so a sliced sprite may have borders of zero width. Indices are
// offset by the vertices already collected, which lets several quads share one Flush.
void AddQuad(const UiDrawContext& ctx, Rect pos, Rect uv, Color c) {
  if (pos.width <= 0 || pos.height <= 0) return;
  auto base = uint32_t(g_vertices.size());
  AddVertex(ctx, {pos.x, pos.y}, {uv.x, uv.y}, c);
  AddVertex(ctx, {pos.x, pos.yMax()}, {uv.x, uv.yMax()}, c);
  AddVertex(ctx, {pos.xMax(), pos.yMax()}, {uv.xMax(), uv.yMax()}, c);
  AddVertex(ctx, {pos.xMax(), pos.y}, {uv.xMax(), uv.y}, c);
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) g_indices.push_back(base + i);
}

void Flush(const TexturePtr& tex) {
  if (!g_indices.empty()) Draw2D::Triangles(tex, g_vertices, g_indices);
  g_vertices.clear();
  g_indices.clear();
}

/// One quad; upright ones go through the 2D layer's rectangle call (which also rounds corners).
void DrawSingle(const UiDrawContext& ctx, const TexturePtr& tex, Rect pos, Rect uv, Color c, float radius) {
  if (pos.width <= 0 || pos.height <= 0) return;
  if (ctx.axisAligned) {
    Vec2 a = ctx.ToScreen({pos.x, pos.y}), b = ctx.ToScreen({pos.xMax(), pos.yMax()});
    Rect r = Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    if (tex) Draw2D::Image(r, tex, c, uv, radius);
    else Draw2D::FillRect(r, c, radius);
    return;
  }
  AddQuad(ctx, pos, uv, c);
  Flush(tex);
}

// Cuts out a part given as fractions of the width and height: for x 10 and width 200, the
// fractions 0.25 to 1 give 60 to 210.
Rect Sub(Rect r, float x0, float y0, float x1, float y1) { return Rect::MinMax(r.x + r.width * x0, r.y + r.height * y0, r.x + r.width * x1, r.y + r.height * y1); }

}  // namespace

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!sprite || !rt) return;
  // With both anchors at one point, the size delta set next is the full size and not an addition
  // to a stretched span.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(sprite->size());
}

Vec2 Image::preferredSize() const {
  if (!sprite) return {-1, -1};
  // A sliced sprite stretches to any size, so it asks for zero. SizesOf in the layout code also
  // counts the -1 of "no preference" as zero.
  if (type == Type::Sliced) return {0, 0};
  return sprite->size();
}

void Image::Draw(const UiDrawContext& ctx) {
  Color c = WithAlpha(drawColor(), ctx.alpha);
  if (c.a <= 0) return;
  const TexturePtr tex = sprite ? sprite->texture : nullptr;
  Rect r = ctx.rect;
  Rect uv = sprite ? sprite->uv() : Rect{0, 0, 1, 1};

  // The space left over is split by the pivot, so the pivot point stays where it was. A square
  // sprite in a 200 by 100 rectangle becomes 100 wide, and with a centred pivot its left edge
  // moves in by 50.
  if (sprite && preserveAspect && type != Type::Sliced && sprite->size().y > 0 && r.height > 0) {
    float want = sprite->size().x / sprite->size().y;
    float have = r.width / r.height;
    Vec2 piv = rectTransform() ? rectTransform()->pivot() : Vec2{0.5f, 0.5f};
    if (have > want) {
      float w = r.height * want;
      r.x += (r.width - w) * piv.x;
      r.width = w;
    } else {
      float h = r.width / want;
      r.y += (r.height - h) * piv.y;
      r.height = h;
    }
  }

  // A sliced image without a sprite or without borders falls through to the single quad further
  // down.
  if (type == Type::Sliced && sprite && (sprite->border.x + sprite->border.y + sprite->border.z + sprite->border.w) > 0) {
    const float ppu = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
    Vec4 b = sprite->border;
    float l = b.x / ppu, bo = b.y / ppu, rr = b.z / ppu, tp = b.w / ppu;
    // Borders wider than the rectangle shrink together so the corners meet.
    if (l + rr > r.width && l + rr > 0) { float k = r.width / (l + rr); l *= k; rr *= k; }
    // Borders of 20 and 40 in a rectangle 30 high are scaled by 0.5, to 10 and 20.
    if (bo + tp > r.height && bo + tp > 0) { float k = r.height / (bo + tp); bo *= k; tp *= k; }
    const float xs[4] = {r.x, r.x + l, r.xMax() - rr, r.xMax()};
    const float ys[4] = {r.y, r.y + bo, r.yMax() - tp, r.yMax()};
    const float tw = tex && tex->width > 0 ? float(tex->width) : 1, th = tex && tex->height > 0 ? float(tex->height) : 1;
    // The texture cuts use the sprite's own border pixels, not the divided or shrunken ones, so a
    // smaller border on screen shows the whole corner art at a reduced size.
    const float us[4] = {uv.x, uv.x + b.x / tw, uv.xMax() - b.z / tw, uv.xMax()};
    const float vs[4] = {uv.y, uv.y + b.y / th, uv.yMax() - b.w / th, uv.yMax()};
    for (int yi = 0; yi < 3; ++yi)
      for (int xi = 0; xi < 3; ++xi) {
        if (xi == 1 && yi == 1 && !fillCenter) continue;
        AddQuad(ctx, Rect::MinMax(xs[xi], ys[yi], xs[xi + 1], ys[yi + 1]), Rect::MinMax(us[xi], vs[yi], us[xi + 1], vs[yi + 1]), c);
      }
    Flush(tex);
    return;
  }

  if (type != Type::Filled || fillAmount >= 1) {
    // The radius goes from canvas units to screen pixels: 8 units at a scale of 1.5 are 12 pixels.
    DrawSingle(ctx, tex, r, uv, c, sprite ? 0 : cornerRadius * ctx.pixelScale.y);
    return;
  }

  // Amounts of 1 or more have already returned above, so the clamp matters for negative ones,
  // which draw nothing.
  const float a = Clamp01(fillAmount);
  if (a <= 0) return;
  if (fillMethod == FillMethod::Horizontal) {
    bool fromRight = fillOrigin == int(OriginHorizontal::Right);
    // An amount of 0.25 from the right keeps 0.75 to 1. The rectangle and the texture are cut by
    // the same fractions, so the bar uncovers the picture without squeezing it.
    float x0 = fromRight ? 1 - a : 0, x1 = fromRight ? 1 : a;
    DrawSingle(ctx, tex, Sub(r, x0, 0, x1, 1), Sub(uv, x0, 0, x1, 1), c, 0);
    return;
  }
  if (fillMethod == FillMethod::Vertical) {
    bool fromTop = fillOrigin == int(OriginVertical::Top);
    float y0 = fromTop ? 1 - a : 0, y1 = fromTop ? 1 : a;
    DrawSingle(ctx, tex, Sub(r, 0, y0, 1, y1), Sub(uv, 0, y0, 1, y1), c, 0);
    return;
  }

  // Radial: a fan from the centre, with the sweep measured on the unit square so that each quarter of the amount
  // covers one quarter of the image whatever its aspect.
  static const float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left (degrees, counter-clockwise from +x)
  // An origin outside 0 to 3 takes the nearest valid one, which keeps the table lookup in range.
  float start = kStart[std::clamp(fillOrigin, 0, 3)];
  float dir = fillClockwise ? -1.0f : 1.0f;
  float sweep = a * 360;
  auto pointAt = [&](float deg) {
    float rad = deg * kDeg2Rad;
    float cx = std::cos(rad), sy = std::sin(rad);
    // Dividing by the larger component pushes the point from the circle out to the square's edge:
    // 0 degrees gives (1, 0.5) and 45 degrees gives the corner (1, 1).
    float m = std::max(std::fabs(cx), std::fabs(sy));
    float ux = 0.5f + 0.5f * cx / m, uy = 0.5f + 0.5f * sy / m;  // 0..1 over the rectangle
    return Vec2{ux, uy};
  };
  std::vector<float> angles{start};
  // The square's corners lie at odd multiples of 45 degrees; each one crossed joins the outline.
  for (float done = 0; done < sweep;) {
    float cur = start + dir * done;
    // Picks the next corner strictly ahead in the sweep direction; the small offset stops rounding
    // from choosing the corner just reached. From the bottom, clockwise, with an amount of 0.5,
    // the outline angles are -90, -135, -225 and -270.
    float k = dir > 0 ? std::floor((cur - 45) / 90 + 1e-4f) + 1 : std::ceil((cur - 45) / 90 - 1e-4f) - 1;
    float next = 45 + k * 90;
    float step = std::fabs(next - cur);
    // A step of almost nothing would stall the loop, so it goes on to the following corner.
    if (step < 1e-3f) step = 90;
    if (done + step >= sweep) {
      angles.push_back(start + dir * sweep);
      break;
    }
    done += step;
    angles.push_back(start + dir * done);
  }
  auto base = uint32_t(g_vertices.size());
  AddVertex(ctx, {r.x + r.width * 0.5f, r.y + r.height * 0.5f}, {uv.x + uv.width * 0.5f, uv.y + uv.height * 0.5f}, c);
  for (float deg : angles) {
    Vec2 p = pointAt(deg);
    AddVertex(ctx, {r.x + r.width * p.x, r.y + r.height * p.y}, {uv.x + uv.width * p.x, uv.y + uv.height * p.y}, c);
  }
  // The centre is vertex 0 of the fan and the outline follows it, so four angles give three
  // triangles: 0-1-2, 0-2-3 and 0-3-4.
  for (uint32_t i = 1; i + 1 < uint32_t(angles.size()) + 1; ++i) {
    g_indices.push_back(base);
    g_indices.push_back(base + i);
    g_indices.push_back(base + i + 1);
  }
  Flush(tex);
}

}  // namespace engine
