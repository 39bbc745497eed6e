#pragma once
/// Rays, planes, screen rectangles and the frustum tests cameras and culling use.
#include <array>

#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"
#include "engine/core/MeshData.h"

namespace engine {

class Camera;

/// A half-line from `origin` along the unit vector `direction`.
struct Ray {
  Vec3 origin{};
  Vec3 direction{0, 0, 1};
  Ray() = default;
  Ray(Vec3 o, Vec3 d) : origin(o), direction(d.Normalized()) {}
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// The points p with Dot(normal, p) + distance == 0; the normal side is the positive side.
struct Plane {
  Vec3 normal{0, 1, 0};
  float distance = 0;
  Plane() = default;
  Plane(Vec3 n, float d) : normal(n), distance(d) {}
  /// The plane through `point` with normal `n` (normalised here).
  Plane(Vec3 n, Vec3 point) : normal(n.Normalized()), distance(-Dot(normal, point)) {}
  float GetDistanceToPoint(Vec3 p) const { return Dot(normal, p) + distance; }
  bool GetSide(Vec3 p) const { return GetDistanceToPoint(p) > 0; }
  /// Distance along the ray to the plane; false when the ray is parallel to it or points away.
  bool Raycast(const Ray& ray, float& enter) const;
};

/// An axis-aligned rectangle: x, y is the minimum corner (bottom-left in screen pixels).
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vec2 size() const { return {width, height}; }
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  constexpr bool Overlaps(const Rect& o) const {
    return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax();
  }
  /// The overlap of two rectangles (zero size when they do not overlap).
  Rect Intersect(const Rect& o) const;
  static constexpr Rect MinMax(float x0, float y0, float x1, float y1) { return {x0, y0, x1 - x0, y1 - y0}; }
  constexpr bool operator==(const Rect&) const = default;
};

/// Rects are [x, y, width, height] in content.
template <>
struct FieldCodec<Rect> {
  static std::string Name() { return "Rect"; }
  static bool Read(Rect& v, const nlohmann::json& j, FieldReadContext& ctx) {
    float f[4];
    if (!detail::ReadFloats(j, f, ctx, "a rectangle [x, y, width, height]")) return false;
    v = {f[0], f[1], f[2], f[3]};
    return true;
  }
  static nlohmann::json Write(const Rect& r) { return {r.x, r.y, r.width, r.height}; }
};

/// The world-space box around `local` after `m` (exact for the box's corners).
Bounds TransformBounds(const Bounds& local, const Mat4& m);

struct GeometryUtility {
  /// The six planes of a camera's view frustum, normals pointing inwards, in the order left, right, bottom,
  /// top, near, far.
  static std::array<Plane, 6> CalculateFrustumPlanes(const Camera& camera);
  /// The same for a GL-style world-to-clip matrix (projection × view).
  static std::array<Plane, 6> CalculateFrustumPlanes(const Mat4& worldToClip);
  /// True when the box is inside or intersects all planes (conservative near the frustum's corners, as
  /// every engine's test is).
  static bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds);
};

}  // namespace engine
