/*
 * Turns a mesh name such as "Box(2,1,3)" or a path ending in ".obj" into mesh data. A static
 * initialiser at the bottom registers FromName as a provider; FromName parses the name, picks a
 * generator or the OBJ reader, and stamps the requested name on the result. The generators push
 * vertices into a local Builder, join them with Quad or Tri, and finish with Done, which computes
 * the bounds. Round shapes share Lathe for the swept side and Disc for flat ends. Normals must be
 * right when a vertex is added, because triangle winding is derived from them.
 */
#include "engine/render/Primitives.h"

#include <tiny_obj_loader.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"

namespace engine {
namespace {

constexpr Color kRubber = Color::Hex(0x2e3036);
constexpr Color kRim = Color::Hex(0xe4e8ee);
constexpr Color kHub = Color::Hex(0xb9c0c9);

/// Collects vertices and triangles; triangles are wound so their face normal agrees with the vertex
/// normals, which keeps every generator below free of winding bookkeeping.
struct Builder {
  MeshPtr mesh = std::make_shared<MeshData>();
  // V stores a colour for each vertex regardless; Done throws the colours away unless this is set,
  // so a generator that passes its own colours must set it first.
  bool colored = false;

  // Returns the new vertex's index. Indices rise by one per call, and several generators rely on
  // that to compute neighbours instead of storing them.
  uint32_t V(Vec3 p, Vec3 n, Vec2 uv, Color c = Color::White()) {
    mesh->positions.push_back(p);
    mesh->normals.push_back(n.Normalized());
    mesh->uvs.push_back(uv);
    mesh->colors.push_back(c);
    return uint32_t(mesh->positions.size() - 1);
  }
  // The cross product of two edges gives the face normal. If it points against the sum of the
  // three vertex normals, swapping b and c reverses the winding, so callers may pass corners in
  // either direction.
  void Tri(uint32_t a, uint32_t b, uint32_t c) {
    const auto& P = mesh->positions;
    const auto& N = mesh->normals;
    Vec3 f = Cross(P[b] - P[a], P[c] - P[a]);
    // Drops triangles with almost no area, such as those where a lathe row shrinks to a point. The
    // limit is absolute: a triangle whose edges are shorter than about 1e-4 units disappears too.
    if (f.SqrLength() < 1e-16f) return;
    if (Dot(f, N[a] + N[b] + N[c]) < 0) std::swap(b, c);
    mesh->indices.insert(mesh->indices.end(), {a, b, c});
  }
  // Corners must go round the outline in order, either way; the split runs along the a-c diagonal,
  // so a crossed order would give overlapping triangles.
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
  /// A flat-shaded hexahedron from 8 corners (0-3 one face, 4-7 the opposite, same order).
  void Block(const Vec3 (&k)[8], Color col) {
    Vec3 centre{};
    // The average of the corners serves as an inside point: a face normal that points towards it
    // is flipped below. This needs a convex block.
    for (auto& p : k) centre += p / 8.0f;
    const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (auto& f : faces) {
      Vec3 a = k[f[0]], b = k[f[1]], c = k[f[2]], d = k[f[3]];
      Vec3 n = Cross(b - a, c - a);
      Vec3 mid = (a + b + c + d) / 4.0f;
      if (Dot(n, mid - centre) < 0) n = -n;
      // Four new vertices per face, because neighbouring faces need different normals at a shared
      // corner to look flat.
      uint32_t i0 = V(a, n, {0, 0}, col), i1 = V(b, n, {1, 0}, col), i2 = V(c, n, {1, 1}, col), i3 = V(d, n, {0, 1}, col);
      Quad(i0, i1, i2, i3);
    }
  }
  MeshPtr Done(const std::string& name) {
    if (!colored) mesh->colors.clear();
    mesh->name = name;
    mesh->RecalculateBounds();
    return mesh;
  }
};

// Takes half extents. The two tangent axes follow the face axis cyclically (x uses y and z, y uses
// z and x), and the six faces get 24 separate vertices so the edges stay sharp.
void BoxFaces(Builder& b, Vec3 h) {
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a)
    for (int s = -1; s <= 1; s += 2) {
      Vec3 n = axes[a] * float(s);
      Vec3 u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
      float hu = h[(a + 1) % 3], hv = h[(a + 2) % 3];
      Vec3 c = n * h[a];
      uint32_t i0 = b.V(c - u * hu - v * hv, n, {0, 0});
      uint32_t i1 = b.V(c + u * hu - v * hv, n, {1, 0});
      uint32_t i2 = b.V(c + u * hu + v * hv, n, {1, 1});
      uint32_t i3 = b.V(c - u * hu + v * hv, n, {0, 1});
      b.Quad(i0, i1, i2, i3);
    }
}

// A ring of `seg` + 1 vertices (the seam duplicated for texture wrap) around the y axis.
void Lathe(Builder& b, const std::vector<Vec2>& profileRY, const std::vector<Vec2>& normalsRY, int seg, float vScale) {
  size_t rows = profileRY.size();
  std::vector<uint32_t> idx;
  for (size_t r = 0; r < rows; ++r)
    for (int s = 0; s <= seg; ++s) {
      float t = float(s) / float(seg), a = t * 2 * kPi;
      float c = std::cos(a), sn = std::sin(a);
      Vec3 p{profileRY[r].x * c, profileRY[r].y, profileRY[r].x * sn};
      Vec3 n{normalsRY[r].x * c, normalsRY[r].y, normalsRY[r].x * sn};
      idx.push_back(b.V(p, n, {t, profileRY[r].y * vScale}));
    }
  for (size_t r = 0; r + 1 < rows; ++r)
    for (int s = 0; s < seg; ++s) {
      // Each row holds seg + 1 entries: with seg 32, row 1 starts at entry 33. a and c are the
      // same step on two adjacent rows.
      uint32_t a = idx[r * size_t(seg + 1) + size_t(s)], c = idx[(r + 1) * size_t(seg + 1) + size_t(s)];
      b.Quad(a, a + 1, c + 1, c);
    }
}

// A triangle fan with its own rim vertices, so the cap's flat normal does not blend into the
// side's. The sign of n decides which way the disc faces.
void Disc(Builder& b, float radius, float y, Vec3 n, int seg, Color col = Color::White()) {
  uint32_t centre = b.V({0, y, 0}, n, {0.5f, 0.5f}, col);
  uint32_t first = 0;
  for (int s = 0; s <= seg; ++s) {
    float a = float(s) / float(seg) * 2 * kPi;
    uint32_t i = b.V({radius * std::cos(a), y, radius * std::sin(a)}, n,
                     {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}, col);
    if (s == 0) first = i;
  }
  for (int s = 0; s < seg; ++s) b.Tri(centre, first + uint32_t(s), first + uint32_t(s) + 1);
}

// "Box(1,2,3)" gives base "Box" and {1, 2, 3}. A name without parentheses is returned whole with
// no arguments, and "Box()" also gives none, so defaults apply.
std::vector<float> ParseArgs(const std::string& name, std::string& base) {
  std::vector<float> args;
  auto open = name.find('(');
  // The first test also covers an empty name, on which back() must not be called.
  if (open == std::string::npos || name.back() != ')') {
    base = name;
    return args;
  }
  base = name.substr(0, open);
  std::stringstream ss(name.substr(open + 1, name.size() - open - 2));
  std::string item;
  while (std::getline(ss, item, ',')) {
    char* end = nullptr;
    float v = std::strtof(item.c_str(), &end);
    while (end && *end == ' ') ++end;
    if (item.empty() || !end || *end != '\0') {
      base.clear();  // malformed: unknown to us
      return {};
    }
    args.push_back(v);
  }
  return args;
}

// Missing, zero and negative arguments take the fallback: "Box(2,0,3)" becomes 2 × 1 × 3.
float Arg(const std::vector<float>& a, size_t i, float fallback) { return i < a.size() && a[i] > 0 ? a[i] : fallback; }

}  // namespace

MeshPtr Primitives::Box(Vec3 size) {
  Builder b;
  BoxFaces(b, size * 0.5f);
  return b.Done("Box");
}

// Lays a grid over each outer face, then pulls each point onto the surface lying r away from the
// inner box. Adjacent faces meet halfway round the edge arc, at 45 degrees, with matching
// positions and normals, so no seam shows in the shading.
MeshPtr Primitives::RoundedBox(Vec3 size, float radius, int segments) {
  Vec3 h = size * 0.5f;
  // A radius above half the shortest side would turn the inner box inside out, so it is capped
  // there; a cube at the cap becomes a sphere.
  float r = std::min({radius, h.x, h.y, h.z});
  Vec3 inner = h - Vec3{r, r, r};
  segments = std::max(segments, 1);
  Builder b;
  // Per axis: the samples of the rounded corner, then the flat span, then the other corner, so the flat
  // faces stay two triangles wide while the edges get `segments` steps of arc.
  auto samples = [&](float hin) {
    std::vector<float> v;
    // With hin 0.4, r 0.1 and 4 segments, this loop runs from -0.5 to -0.4 and the next from 0.4
    // to 0.5: ten samples, with one wide gap for the flat span.
    for (int k = 0; k <= segments; ++k) v.push_back(-hin - r * std::cos(float(k) / float(segments) * kPi * 0.5f));
    for (int k = 0; k <= segments; ++k) v.push_back(hin + r * std::sin(float(k) / float(segments) * kPi * 0.5f));
    return v;
  };
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a)
    for (int s = -1; s <= 1; s += 2) {
      int ua = (a + 1) % 3, va = (a + 2) % 3;
      std::vector<float> us = samples(inner[ua]), vs = samples(inner[va]);
      size_t base = b.mesh->positions.size();
      for (float vv : vs)
        for (float uu : us) {
          Vec3 p = axes[a] * (h[a] * float(s)) + axes[ua] * uu + axes[va] * vv;
          // The nearest point of the inner box. Over the flat span it lies straight below p, so
          // the normal is the face axis; near an edge or corner it stays put and the normals fan
          // out from it.
          Vec3 c{Clamp(p.x, -inner.x, inner.x), Clamp(p.y, -inner.y, inner.y), Clamp(p.z, -inner.z, inner.z)};
          Vec3 n = (p - c).Normalized();
          // Covers the case of no usable direction, as when r is 0 and p coincides with c.
          if (n.SqrLength() < 0.5f) n = axes[a] * float(s);
          Vec3 q = c + n * r;
          b.V(q, n, {(uu + h[ua]) / size[ua], (vv + h[va]) / size[va]});
        }
      size_t nu = us.size();
      for (size_t j = 0; j + 1 < vs.size(); ++j)
        for (size_t i = 0; i + 1 < nu; ++i) {
          uint32_t i0 = uint32_t(base + j * nu + i);
          b.Quad(i0, i0 + 1, i0 + 1 + uint32_t(nu), i0 + uint32_t(nu));
        }
    }
  return b.Done("RoundedBox");
}

MeshPtr Primitives::Cylinder(float radius, float height, int seg) {
  Builder b;
  float hh = height * 0.5f;
  Lathe(b, {{radius, -hh}, {radius, hh}}, {{1, 0}, {1, 0}}, seg, 1.0f / height);
  Disc(b, radius, hh, {0, 1, 0}, seg);
  Disc(b, radius, -hh, {0, -1, 0}, seg);
  return b.Done("Cylinder");
}

// height includes both caps, so the default 0.5 and 2 leave a straight part from -0.5 to 0.5. A
// height below twice the radius gives a plain sphere of that radius.
MeshPtr Primitives::Capsule(float radius, float height, int seg) {
  Builder b;
  float body = std::max(height * 0.5f - radius, 0.0f);
  std::vector<Vec2> prof, norm;
  int rings = std::max(seg / 4, 2);
  for (int k = 0; k <= rings; ++k) {
    float a = -kPi * 0.5f + float(k) / float(rings) * kPi * 0.5f;
    prof.push_back({radius * std::cos(a), -body + radius * std::sin(a)});
    norm.push_back({std::cos(a), std::sin(a)});
  }
  // The upper cap starts with its own equator row. The strip between the two equators is the
  // straight wall; when body is 0 they coincide and Tri drops the strip.
  for (int k = 0; k <= rings; ++k) {
    float a = float(k) / float(rings) * kPi * 0.5f;
    prof.push_back({radius * std::cos(a), body + radius * std::sin(a)});
    norm.push_back({std::cos(a), std::sin(a)});
  }
  Lathe(b, prof, norm, seg, 1.0f / std::max(height, 1e-3f));
  return b.Done("Capsule");
}

MeshPtr Primitives::Cone(float radius, float height, int seg) {
  Builder b;
  float hh = height * 0.5f;
  float len = std::sqrt(radius * radius + height * height);
  // Perpendicular to the slope from rim to tip, in (radial, vertical) form: radius 0.5 and height
  // 1 give about (0.89, 0.45).
  Vec2 n{height / len, radius / len};
  // Two rows at the tip with the slanted normal keep the side smooth.
  Lathe(b, {{radius, -hh}, {1e-4f, hh}}, {n, n}, seg, 1.0f / height);
  Disc(b, radius, -hh, {0, -1, 0}, seg);
  return b.Done("Cone");
}

MeshPtr Primitives::Sphere(float radius, int seg) {
  Builder b;
  std::vector<Vec2> prof, norm;
  int rings = std::max(seg / 2, 4);
  for (int k = 0; k <= rings; ++k) {
    float a = -kPi * 0.5f + float(k) / float(rings) * kPi;
    // The small addition gives the pole rows a slight radius instead of whatever rounding leaves
    // of the cosine.
    prof.push_back({radius * std::cos(a) + (k == 0 || k == rings ? 1e-5f : 0), radius * std::sin(a)});
    norm.push_back({std::cos(a), std::sin(a)});
  }
  Lathe(b, prof, norm, seg, 0.5f / radius);
  return b.Done("Sphere");
}

MeshPtr Primitives::Plane(float sx, float sz, int cells) {
  Builder b;
  cells = std::max(cells, 1);
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i) {
      float u = float(i) / float(cells), v = float(j) / float(cells);
      // Texture coordinates follow size, not cell count: one repeat per 10 units, so a 40-unit
      // side runs from 0 to 4.
      b.V({(u - 0.5f) * sx, 0, (v - 0.5f) * sz}, {0, 1, 0}, {u * sx * 0.1f, v * sz * 0.1f});
    }
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      uint32_t a = uint32_t(j * (cells + 1) + i);
      b.Quad(a, a + 1, a + 1 + uint32_t(cells + 1), a + uint32_t(cells + 1));
    }
  return b.Done("Plane");
}

MeshPtr Primitives::Quad() {
  Builder b;
  Vec3 n{0, 0, -1};
  uint32_t i0 = b.V({-0.5f, -0.5f, 0}, n, {0, 0}), i1 = b.V({0.5f, -0.5f, 0}, n, {1, 0});
  uint32_t i2 = b.V({0.5f, 0.5f, 0}, n, {1, 1}), i3 = b.V({-0.5f, 0.5f, 0}, n, {0, 1});
  b.Quad(i0, i1, i2, i3);
  return b.Done("Quad");
}

// Builds the carcass, lugs and rims as separate overlapping parts in one mesh. Proportions derive
// from the two sizes: diameter 1 and width 0.4 give R 0.5, body 0.465, rim 0.29 and hw 0.2.
MeshPtr Primitives::Tyre(float diameter, float width) {
  Builder b;
  b.colored = true;
  const float R = diameter * 0.5f;
  const float body = R * 0.93f;       // carcass radius; tread lugs stand proud of it up to R
  const float rim = R * 0.58f;
  const float hw = width * 0.5f;
  // Limited by both the half width and the sidewall height, so the two shoulders cannot meet on a
  // narrow tyre or reach down to the rim.
  const float c = std::min(hw, body - rim) * 0.35f;  // shoulder rounding
  const int seg = 48;

  // Cross-section in (x along the axle, r radial) with outward normals, swept around the axle.
  struct P { float x, r, nx, nr; };
  std::vector<P> prof;
  prof.push_back({-hw, rim, -1, 0});
  prof.push_back({-hw, body - c, -1, 0});
  // Only the points strictly inside the quarter arc; its ends are the explicit rows before and
  // after, whose normals match the arc's, so the shoulder shades smoothly.
  for (int k = 1; k < 6; ++k) {
    float a = float(k) / 6 * kPi * 0.5f;
    prof.push_back({-hw + c - c * std::cos(a), body - c + c * std::sin(a), -std::cos(a), std::sin(a)});
  }
  prof.push_back({-hw + c, body, 0, 1});
  prof.push_back({hw - c, body, 0, 1});
  for (int k = 1; k < 6; ++k) {
    float a = float(k) / 6 * kPi * 0.5f;
    prof.push_back({hw - c + c * std::sin(a), body - c + c * std::cos(a), std::sin(a), std::cos(a)});
  }
  prof.push_back({hw, body - c, 1, 0});
  prof.push_back({hw, rim, 1, 0});
  // Maps axle position, radius and angle to a point; the wheel turns about x, so Lathe, which
  // sweeps around y, is not used here.
  auto at = [](float x, float r, float a) { return Vec3{x, r * std::cos(a), r * std::sin(a)}; };
  std::vector<uint32_t> idx;
  for (auto& p : prof)
    for (int s = 0; s <= seg; ++s) {
      float a = float(s) / float(seg) * 2 * kPi;
      idx.push_back(b.V(at(p.x, p.r, a), Vec3{p.nx, p.nr * std::cos(a), p.nr * std::sin(a)},
                        {float(s) / float(seg), p.x / width + 0.5f}, kRubber));
    }
  for (size_t r = 0; r + 1 < prof.size(); ++r)
    for (int s = 0; s < seg; ++s) {
      uint32_t a0 = idx[r * (seg + 1) + size_t(s)], a1 = idx[(r + 1) * (seg + 1) + size_t(s)];
      b.Quad(a0, a0 + 1, a1 + 1, a1);
    }

  // Tread: staggered lugs in two rows, leaning like a chevron.
  const int lugs = 18;
  for (int i = 0; i < lugs; ++i)
    for (int side = 0; side < 2; ++side) {
      // 18 lugs give a pitch of 20 degrees. The second row is shifted by half of that, and each
      // lug covers 55 percent of the pitch, 11 degrees.
      float a0 = (float(i) + (side ? 0.5f : 0.0f)) / lugs * 2 * kPi;
      float span = 0.55f / lugs * 2 * kPi;
      float lean = (side ? -1.0f : 1.0f) * span * 0.35f;
      float x0 = side ? 0.04f * width : -hw + c * 0.6f, x1 = side ? hw - c * 0.6f : -0.04f * width;
      // Lug bases sink below the carcass. Its 48 flat facets dip to about 0.464 between vertices
      // at diameter 1, and a base at 0.455 stays hidden beneath them.
      float rIn = body - 0.01f * diameter, rOut = R;
      float ax0 = a0 + (side ? 0 : lean), ax1 = a0 + (side ? lean : 0);
      // Block expects the two opposite faces in the same corner order: the inner four, then the
      // outer four.
      Vec3 k[8] = {at(x0, rIn, ax0), at(x1, rIn, ax1), at(x1, rIn, ax1 + span), at(x0, rIn, ax0 + span),
                   at(x0, rOut, ax0), at(x1, rOut, ax1), at(x1, rOut, ax1 + span), at(x0, rOut, ax0 + span)};
      b.Block(k, kRubber);
    }

  // Rims: a recessed light dish on each side with a raised hub.
  for (int s = -1; s <= 1; s += 2) {
    float fs = float(s);
    float dish = fs * (hw - 0.05f * width);
    std::vector<uint32_t> wall;
    for (int k = 0; k <= seg; ++k) {
      float a = float(k) / float(seg) * 2 * kPi;
      // Points towards the axle, since this wall is seen from inside the opening.
      Vec3 n{0, -std::cos(a), -std::sin(a)};
      wall.push_back(b.V(at(fs * hw, rim, a), n, {0, 0}, kRubber));
      wall.push_back(b.V(at(dish, rim, a), n, {0, 0}, kRubber));
    }
    for (int k = 0; k < seg; ++k) b.Quad(wall[size_t(2 * k)], wall[size_t(2 * k + 2)], wall[size_t(2 * k + 3)], wall[size_t(2 * k + 1)]);
    Vec3 n{fs, 0, 0};
    const float hub = rim * 0.38f;
    uint32_t first = 0, firstIn = 0;
    for (int k = 0; k <= seg; ++k) {
      float a = float(k) / float(seg) * 2 * kPi;
      uint32_t o = b.V(at(dish, rim, a), n, {0, 0}, kRim);
      uint32_t in = b.V(at(dish, hub, a), n, {0, 0}, kRim);
      if (k == 0) { first = o; firstIn = in; }
    }
    for (int k = 0; k < seg; ++k) {
      // Outer and inner vertices were added alternately, so the next one on the same circle is two
      // indices on.
      uint32_t o = first + uint32_t(2 * k), in = firstIn + uint32_t(2 * k);
      b.Quad(o, o + 2, in + 2, in);
    }
    // Hub: a short cylinder along the axle with a flat cap.
    float capX = fs * (hw + 0.02f * width);
    std::vector<uint32_t> ring;
    for (int k = 0; k <= seg; ++k) {
      float a = float(k) / float(seg) * 2 * kPi;
      Vec3 rn{0, std::cos(a), std::sin(a)};
      ring.push_back(b.V(at(dish, hub, a), rn, {0, 0}, kHub));
      ring.push_back(b.V(at(capX, hub, a), rn, {0, 0}, kHub));
    }
    for (int k = 0; k < seg; ++k) b.Quad(ring[size_t(2 * k)], ring[size_t(2 * k + 2)], ring[size_t(2 * k + 3)], ring[size_t(2 * k + 1)]);
    uint32_t centre = b.V({capX, 0, 0}, n, {0, 0}, kHub);
    uint32_t capFirst = 0;
    for (int k = 0; k <= seg; ++k) {
      float a = float(k) / float(seg) * 2 * kPi;
      // The cap repeats the hub's end circle with axial normals, keeping a crisp edge against the
      // radial ones.
      uint32_t i = b.V(at(capX, hub, a), n, {0, 0}, kHub);
      if (k == 0) capFirst = i;
    }
    for (int k = 0; k < seg; ++k) b.Tri(centre, capFirst + uint32_t(k), capFirst + uint32_t(k) + 1);
  }
  return b.Done("Tyre");
}

MeshPtr Primitives::LoadObj(const std::filesystem::path& file, std::string* error) {
  tinyobj::ObjReaderConfig cfg;
  // The code below treats indices as groups of three, so larger polygons must be split by the
  // reader.
  cfg.triangulate = true;
  cfg.vertex_color = true;
  tinyobj::ObjReader reader;
  if (!reader.ParseFromFile(file.string(), cfg)) {
    if (error) *error = file.string() + ": " + (reader.Error().empty() ? "cannot be read" : reader.Error());
    return nullptr;
  }
  if (!reader.Warning().empty()) spdlog::warn("{}: {}", file.string(), reader.Warning());
  const auto& at = reader.GetAttrib();
  auto mesh = std::make_shared<MeshData>();
  bool hasNormals = !at.normals.empty();
  bool hasColors = !at.colors.empty();
  // OBJ faces index positions, normals and texture coordinates separately, so each face corner
  // becomes a vertex of its own and nothing is shared.
  for (const auto& shape : reader.GetShapes())
    for (const auto& ix : shape.mesh.indices) {
      if (ix.vertex_index < 0 || size_t(ix.vertex_index) * 3 + 2 >= at.vertices.size()) {
        if (error) *error = file.string() + ": shape \"" + shape.name + "\" refers to a missing vertex";
        return nullptr;
      }
      size_t v = size_t(ix.vertex_index);
      // OBJ files are right-handed: mirror z into the engine's left-handed frame (winding is fixed below).
      mesh->positions.push_back({at.vertices[3 * v], at.vertices[3 * v + 1], -at.vertices[3 * v + 2]});
      if (hasNormals && ix.normal_index >= 0) {
        size_t n = size_t(ix.normal_index);
        mesh->normals.push_back({at.normals[3 * n], at.normals[3 * n + 1], -at.normals[3 * n + 2]});
      } else {
        // A placeholder that keeps the arrays the same length; when the file has no normals at
        // all, RecalculateNormals fills them in at the end.
        mesh->normals.push_back({});
      }
      if (ix.texcoord_index >= 0) {
        size_t t = size_t(ix.texcoord_index);
        mesh->uvs.push_back({at.texcoords[2 * t], at.texcoords[2 * t + 1]});
      } else {
        mesh->uvs.push_back({});
      }
      if (hasColors) mesh->colors.push_back({at.colors[3 * v], at.colors[3 * v + 1], at.colors[3 * v + 2], 1});
      mesh->indices.push_back(uint32_t(mesh->indices.size()));
    }
  if (mesh->indices.empty()) {
    if (error) *error = file.string() + ": no faces";
    return nullptr;
  }
  // Mirroring turned the winding inside out; swap two corners of every triangle back.
  for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) std::swap(mesh->indices[i + 1], mesh->indices[i + 2]);
  // Has to follow the corner swap, because computed normals depend on the winding.
  if (!hasNormals) mesh->RecalculateNormals();
  mesh->name = file.filename().string();
  mesh->RecalculateBounds();
  return mesh;
}

// An unknown or malformed name returns nullptr silently, while a failed model file is also logged.
// Surplus arguments are ignored, except that "Quad" with any argument is rejected.
MeshPtr Primitives::FromName(const std::string& name) {
  if (name.size() > 4 && name.substr(name.size() - 4) == ".obj") {
    std::filesystem::path assets = Engine::Current() ? Engine::Current()->assetsDir() : std::filesystem::path("assets");
    std::string err;
    MeshPtr m = LoadObj(assets / name, &err);
    if (!m) spdlog::error("{}", err);
    else m->name = name;
    return m;
  }
  std::string base;
  std::vector<float> a = ParseArgs(name, base);
  MeshPtr m;
  if (base == "Box") m = Box({Arg(a, 0, 1), Arg(a, 1, 1), Arg(a, 2, 1)});
  else if (base == "RoundedBox") m = RoundedBox({Arg(a, 0, 1), Arg(a, 1, 1), Arg(a, 2, 1)}, Arg(a, 3, 0.1f));
  else if (base == "Cylinder") m = Cylinder(Arg(a, 0, 0.5f), Arg(a, 1, 2));
  else if (base == "Capsule") m = Capsule(Arg(a, 0, 0.5f), Arg(a, 1, 2));
  else if (base == "Cone") m = Cone(Arg(a, 0, 0.5f), Arg(a, 1, 1));
  else if (base == "Sphere") m = Sphere(Arg(a, 0, 0.5f));
  else if (base == "Plane") m = Plane(Arg(a, 0, 10), Arg(a, 1, 10), int(Arg(a, 2, 20)));
  else if (base == "Quad" && a.empty()) m = Quad();
  else if (base == "Tyre") m = Tyre(Arg(a, 0, 1), Arg(a, 1, 0.4f));
  if (m) m->name = name;
  return m;
}

namespace {
// Registration happens during static initialisation, so AddProvider has to work before main
// starts. The variable exists only to run the lambda.
[[maybe_unused]] const bool g_registered = [] {
  MeshLibrary::AddProvider(&Primitives::FromName);
  return true;
}();
}  // namespace

}  // namespace engine
