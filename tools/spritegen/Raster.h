#pragma once
// A small vector rasteriser: shapes are signed distance functions in pixels (negative inside), so every edge is
// anti-aliased by its distance, outlines are offsets and soft shadows are blurred distances.
// Image space: x right, y down, origin at the top-left corner.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace spritegen {

struct V2 {
  float x = 0, y = 0;
  V2() = default;
  V2(float x_, float y_) : x(x_), y(y_) {}
  V2 operator+(V2 o) const { return {x + o.x, y + o.y}; }
  V2 operator-(V2 o) const { return {x - o.x, y - o.y}; }
  V2 operator*(float s) const { return {x * s, y * s}; }
};
float Dot(V2 a, V2 b);
float Len(V2 a);
V2 Rot(V2 p, float degrees);

/// Colour with straight alpha, components 0..1.
struct RGBA {
  float r = 0, g = 0, b = 0, a = 0;
};
RGBA Hex(uint32_t rgb, float a = 1);
RGBA Mix(RGBA a, RGBA b, float t);
RGBA Lighter(RGBA c, float t);  // towards white
RGBA Darker(RGBA c, float t);   // towards black
RGBA Alpha(RGBA c, float a);

using Sdf = std::function<float(V2)>;
using Paint = std::function<RGBA(V2)>;

namespace shape {
Sdf Circle(V2 c, float r);
Sdf Ellipse(V2 c, V2 radii);
Sdf Box(V2 c, V2 half, float radius = 0);
/// A box turned by `degrees` around its centre.
Sdf TurnedBox(V2 c, V2 half, float radius, float degrees);
Sdf Capsule(V2 a, V2 b, float r);
/// Closed polygons; points inside an odd number of them are inside (holes work).
Sdf Polygons(std::vector<std::vector<V2>> contours);
Sdf Polygon(std::vector<V2> points);
Sdf Star(V2 c, float outer, float inner, int points, float degrees = 0);
/// The part of a ring of radius r and half width w between two angles (degrees, clockwise from +x on screen).
Sdf Arc(V2 c, float r, float w, float fromDeg, float toDeg);
Sdf Union(Sdf a, Sdf b);
Sdf Union(std::vector<Sdf> parts);
Sdf Intersect(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf b);
/// Grows (k > 0) or shrinks the shape by k pixels, rounding its corners.
Sdf Offset(Sdf s, float k);
/// An outline band of half width w around the shape's edge.
Sdf Shell(Sdf s, float w);
Sdf Move(Sdf s, V2 by);
Sdf Turn(Sdf s, V2 centre, float degrees);
Sdf Scale(Sdf s, V2 centre, float k);
/// The half plane y < y0 (above a line).
Sdf Above(float y0);
}  // namespace shape

namespace paint {
Paint Solid(RGBA c);
/// From `top` at y0 to `bottom` at y1.
Paint Vertical(RGBA top, RGBA bottom, float y0, float y1);
Paint Radial(V2 c, float r, RGBA inner, RGBA outer);
}  // namespace paint

/// The bounding box of a shape's inside, found by sampling.
struct Box2 {
  float x0, y0, x1, y1;
  float h() const { return y1 - y0; }
  float w() const { return x1 - x0; }
};

class Canvas {
 public:
  Canvas(int w, int h);
  int width() const { return m_w; }
  int height() const { return m_h; }
  /// Paints the inside of a shape; edges fade over one pixel.
  void Fill(const Sdf& s, const Paint& p);
  void Fill(const Sdf& s, RGBA c) { Fill(s, paint::Solid(c)); }
  /// A soft shape: full inside by `blur` pixels, fading to nothing `blur` pixels outside.
  void Soft(const Sdf& s, float blur, RGBA c);
  Box2 Bounds(const Sdf& s) const;
  /// Writes an 8-bit RGBA PNG; false with `error` set on failure.
  bool WritePng(const std::filesystem::path& file, std::string& error) const;
  /// Straight-alpha pixel (for checks).
  RGBA At(int x, int y) const;

 private:
  void Blend(int i, RGBA c, float coverage);
  int m_w, m_h;
  std::vector<float> m_px;  // premultiplied RGBA
};

}  // namespace spritegen
