/*
 * Draws vector shapes into a float pixel buffer. A shape is a function giving the signed distance
 * in pixels to its edge, negative inside, with y growing downwards. The shape helpers wrap such
 * functions in one another by value, so a composed shape owns its parts and does its work when
 * sampled. Canvas samples it across the pixels, turns distance into coverage and blends over what
 * is already there, so later calls cover earlier ones. The buffer holds colours multiplied by
 * alpha, which At and WritePng divide out again.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>

#include <stb_image_write.h>

namespace spritegen {

constexpr float kPi = 3.14159265358979f;

float Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
float Len(V2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }
// Positive angles turn clockwise on screen because y points down: {1, 0} turned by 90 becomes {0,
// 1}.
V2 Rot(V2 p, float deg) {
  float r = deg * kPi / 180, c = std::cos(r), s = std::sin(r);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

RGBA Hex(uint32_t rgb, float a) { return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a}; }
RGBA Mix(RGBA a, RGBA b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// The target takes the colour's own alpha, so mixing leaves opacity unchanged.
RGBA Lighter(RGBA c, float t) { return Mix(c, {1, 1, 1, c.a}, t); }
RGBA Darker(RGBA c, float t) { return Mix(c, {0, 0, 0, c.a}, t); }
// Multiplies the existing alpha rather than replacing it: 0.8 with a = 0.5 gives 0.4.
RGBA Alpha(RGBA c, float a) { return {c.r, c.g, c.b, c.a * a}; }

namespace shape {

Sdf Circle(V2 c, float r) {
  return [=](V2 p) { return Len(p - c) - r; };
}

Sdf Ellipse(V2 c, V2 rr) {
  // Distance scaled by the smaller radius: exact enough for one-pixel edges.
  float m = std::min(rr.x, rr.y);
  return [=](V2 p) {
    V2 q{(p.x - c.x) / rr.x, (p.y - c.y) / rr.y};
    return (Len(q) - 1) * m;
  };
}

// The half extents include the rounding. With half 54 and radius 30, the straight part of the side
// ends 24 from the centre.
Sdf Box(V2 c, V2 half, float radius) {
  return [=](V2 p) {
    float qx = std::fabs(p.x - c.x) - half.x + radius, qy = std::fabs(p.y - c.y) - half.y + radius;
    float outside = Len({std::max(qx, 0.0f), std::max(qy, 0.0f)});
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
  };
}

Sdf TurnedBox(V2 c, V2 half, float radius, float degrees) { return Turn(Box(c, half, radius), c, degrees); }

Sdf Capsule(V2 a, V2 b, float r) {
  return [=](V2 p) {
    V2 pa = p - a, ba = b - a;
    // The floor on the divisor lets equal end points give a plain circle instead of a division by
    // zero.
    float h = std::clamp(Dot(pa, ba) / std::max(1e-6f, Dot(ba, ba)), 0.0f, 1.0f);
    return Len(pa - ba * h) - r;
  };
}

// Takes the nearest edge for the distance and flips inside at each crossing, so a contour nested
// in another becomes a hole whatever its direction.
Sdf Polygons(std::vector<std::vector<V2>> contours) {
  return [cs = std::move(contours)](V2 p) {
    float d = 1e30f;
    bool inside = false;
    for (const auto& c : cs) {
      const size_t n = c.size();
      for (size_t i = 0, j = n - 1; i < n; j = i++) {
        V2 a = c[j], b = c[i];
        V2 e = b - a, w = p - a;
        float h = std::clamp(Dot(w, e) / std::max(1e-9f, Dot(e, e)), 0.0f, 1.0f);
        d = std::min(d, Len(w - e * h));
        // A horizontal edge fails the first test, so the division is never by zero. Using > on
        // both ends counts a shared corner once.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
      }
    }
    return inside ? -d : d;
  };
}

Sdf Polygon(std::vector<V2> points) { return Polygons({std::move(points)}); }

Sdf Star(V2 c, float outer, float inner, int n, float degrees) {
  std::vector<V2> pts;
  for (int i = 0; i < 2 * n; ++i) {
    // Starts at the top and steps by half a point, 36 degrees for n = 5, alternating outer and
    // inner radius.
    float a = (degrees - 90 + 180.0f * float(i) / float(n)) * kPi / 180;
    float r = i % 2 ? inner : outer;
    pts.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
  }
  return Polygon(pts);
}

Sdf Arc(V2 c, float r, float w, float fromDeg, float toDeg) {
  float a0 = fromDeg * kPi / 180, a1 = toDeg * kPi / 180;
  V2 e0{c.x + std::cos(a0) * r, c.y + std::sin(a0) * r}, e1{c.x + std::cos(a1) * r, c.y + std::sin(a1) * r};
  return [=](V2 p) {
    V2 q = p - c;
    float ang = std::atan2(q.y, q.x);
    // Is the angle within [a0, a1] going clockwise on screen (increasing angle with y down)?
    float span = a1 - a0;
    // The added turns keep fmod's argument positive for ordinary angles. For an arc from 200 to
    // 340, straight up is -90: -90 - 200 + 720 = 430, which wraps to 70 and lies within the span
    // of 140.
    float t = std::fmod(ang - a0 + 4 * kPi, 2 * kPi);
    if (t <= span) return std::fabs(Len(q) - r) - w;
    // Beyond the span the nearer end point gives a round cap.
    return std::min(Len(p - e0), Len(p - e1)) - w;
  };
}

Sdf Union(Sdf a, Sdf b) {
  return [=](V2 p) { return std::min(a(p), b(p)); };
}
Sdf Union(std::vector<Sdf> parts) {
  return [ps = std::move(parts)](V2 p) {
    float d = 1e30f;
    for (const auto& s : ps) d = std::min(d, s(p));
    return d;
  };
}
Sdf Intersect(Sdf a, Sdf b) {
  return [=](V2 p) { return std::max(a(p), b(p)); };
}
// Negating b swaps its inside and outside. The sign stays right, but the value can understate the
// distance near a cut corner, which a later Offset will show.
Sdf Subtract(Sdf a, Sdf b) {
  return [=](V2 p) { return std::max(a(p), -b(p)); };
}
Sdf Offset(Sdf s, float k) {
  return [=](V2 p) { return s(p) - k; };
}
// The band reaches w to both sides of the edge, so it is 2 * w wide.
Sdf Shell(Sdf s, float w) {
  return [=](V2 p) { return std::fabs(s(p)) - w; };
}
Sdf Move(Sdf s, V2 by) {
  return [=](V2 p) { return s(p - by); };
}
Sdf Turn(Sdf s, V2 c, float deg) {
  return [=](V2 p) { return s(c + Rot(p - c, -deg)); };
}
// The result is multiplied back by k so distances stay in pixels and edges keep their one-pixel
// softness.
Sdf Scale(Sdf s, V2 c, float k) {
  return [=](V2 p) { return s(c + (p - c) * (1 / k)) * k; };
}
Sdf Above(float y0) {
  return [=](V2 p) { return p.y - y0; };
}

}  // namespace shape

namespace paint {
Paint Solid(RGBA c) {
  return [=](V2) { return c; };
}
Paint Vertical(RGBA top, RGBA bottom, float y0, float y1) {
  // The floor avoids dividing by zero when both heights are equal.
  return [=](V2 p) { return Mix(top, bottom, std::clamp((p.y - y0) / std::max(1e-3f, y1 - y0), 0.0f, 1.0f)); };
}
Paint Radial(V2 c, float r, RGBA inner, RGBA outer) {
  return [=](V2 p) { return Mix(inner, outer, std::clamp(Len(p - c) / r, 0.0f, 1.0f)); };
}
}  // namespace paint

Canvas::Canvas(int w, int h) : m_w(w), m_h(h), m_px(size_t(w) * size_t(h) * 4, 0.0f) {}

// The index counts pixels, not floats, and is not checked here.
void Canvas::Blend(int i, RGBA c, float coverage) {
  float a = c.a * coverage;
  if (a <= 0) return;
  float* d = &m_px[size_t(i) * 4];
  d[0] = c.r * a + d[0] * (1 - a);
  d[1] = c.g * a + d[1] * (1 - a);
  d[2] = c.b * a + d[2] * (1 - a);
  d[3] = a + d[3] * (1 - a);
}

void Canvas::Fill(const Sdf& s, const Paint& p) {
  for (int y = 0; y < m_h; ++y)
    for (int x = 0; x < m_w; ++x) {
      V2 q{float(x) + 0.5f, float(y) + 0.5f};
      float d = s(q);
      // Coverage fades over one pixel: an edge through the pixel centre gives 0.5, and half a
      // pixel inside gives 1.
      float cov = std::clamp(0.5f - d, 0.0f, 1.0f);
      if (cov > 0) Blend(y * m_w + x, p(q), cov);
    }
}

void Canvas::Soft(const Sdf& s, float blur, RGBA c) {
  for (int y = 0; y < m_h; ++y)
    for (int x = 0; x < m_w; ++x) {
      V2 q{float(x) + 0.5f, float(y) + 0.5f};
      // Fades from blur inside the edge to blur outside it, with half strength on the edge itself.
      // The blur must be above zero.
      float t = std::clamp((blur - s(q)) / (2 * blur), 0.0f, 1.0f);
      float cov = t * t * (3 - 2 * t);
      if (cov > 0) Blend(y * m_w + x, c, cov);
    }
}

// Samples every second pixel for speed, so the box can fall short by a pixel or so, and thinner
// shapes may be missed.
Box2 Canvas::Bounds(const Sdf& s) const {
  Box2 b{1e9f, 1e9f, -1e9f, -1e9f};
  for (int y = 0; y < m_h; y += 2)
    for (int x = 0; x < m_w; x += 2) {
      if (s({float(x), float(y)}) > 0) continue;
      b.x0 = std::min(b.x0, float(x));
      b.y0 = std::min(b.y0, float(y));
      b.x1 = std::max(b.x1, float(x));
      b.y1 = std::max(b.y1, float(y));
    }
  // Nothing was hit, so the whole canvas stands in and gradients still get a usable range.
  if (b.x0 > b.x1) b = {0, 0, float(m_w), float(m_h)};
  return b;
}

RGBA Canvas::At(int x, int y) const {
  const float* d = &m_px[(size_t(y) * size_t(m_w) + size_t(x)) * 4];
  if (d[3] <= 0) return {};
  return {d[0] / d[3], d[1] / d[3], d[2] / d[3], d[3]};
}

bool Canvas::WritePng(const std::filesystem::path& file, std::string& error) const {
  std::vector<unsigned char> out(size_t(m_w) * size_t(m_h) * 4);
  for (int i = 0; i < m_w * m_h; ++i) {
    const float* d = &m_px[size_t(i) * 4];
    float a = std::clamp(d[3], 0.0f, 1.0f);
    for (int k = 0; k < 3; ++k) {
      float v = a > 0 ? d[k] / a : 0;
      out[size_t(i) * 4 + size_t(k)] = (unsigned char)std::lround(std::clamp(v, 0.0f, 1.0f) * 255);
    }
    out[size_t(i) * 4 + 3] = (unsigned char)std::lround(a * 255);
  }
  std::error_code ec;
  // A failure here is not reported separately; it surfaces when the write below fails. A bare file
  // name has no parent and still works.
  std::filesystem::create_directories(file.parent_path(), ec);
  if (!stbi_write_png(file.string().c_str(), m_w, m_h, 4, out.data(), m_w * 4)) {
    error = file.string() + ": cannot write the PNG";
    return false;
  }
  return true;
}

}  // namespace spritegen
