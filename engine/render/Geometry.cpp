/*
 * Ray, rectangle, box and frustum maths for cameras and culling. CalculateFrustumPlanes turns a
 * projection times view matrix into six inward planes, and TestPlanesAABB then rejects a box that
 * lies wholly behind one of them. TransformBounds gives the world box of a transformed local one.
 */
#include "engine/render/Geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"

namespace engine {

bool Plane::Raycast(const Ray& ray, float& enter) const {
  float denom = Dot(normal, ray.direction);
  float num = -GetDistanceToPoint(ray.origin);
  // A ray parallel to the plane, or lying in it, reports no hit with enter at 0. Otherwise enter
  // is set even when the result is false, and is negative for a plane behind the origin.
  if (std::fabs(denom) < 1e-7f) {
    enter = 0;
    return false;
  }
  enter = num / denom;
  return enter > 0;
}

Rect Rect::Intersect(const Rect& o) const {
  float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return MinMax(x0, y0, x1, y1);
}

Bounds TransformBounds(const Bounds& local, const Mat4& m) {
  Bounds out;
  out.center = m.MultiplyPoint3x4(local.center);
  // Adds up the absolute reach of the three local axes: extents of 1 and 1 turned 45 degrees about
  // z become 1.414 on both x and y.
  for (int row = 0; row < 3; ++row) {
    out.extents[row] = std::fabs(m.m[0][row]) * local.extents.x + std::fabs(m.m[1][row]) * local.extents.y +
                       std::fabs(m.m[2][row]) * local.extents.z;
  }
  return out;
}

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Camera& camera) {
  return CalculateFrustumPlanes(camera.projectionMatrix() * camera.worldToCameraMatrix());
}

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Mat4& c) {
  // Gribb & Hartmann: each plane is the clip-space w row plus or minus an axis row.
  auto row = [&](int r) { return Vec4{c.m[0][r], c.m[1][r], c.m[2][r], c.m[3][r]}; };
  Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  auto make = [](Vec4 a, Vec4 b, float s) {
    Vec3 n{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z};
    float d = a.w + s * b.w;
    float len = n.Length();
    // A row without a usable normal gives the default plane instead of a division by nearly zero.
    if (len < 1e-12f) return Plane{};
    return Plane{n / len, d / len};
  };
  return {make(r3, r0, 1), make(r3, r0, -1), make(r3, r1, 1), make(r3, r1, -1), make(r3, r2, 1), make(r3, r2, -1)};
}

bool GeometryUtility::TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& b) {
  for (const Plane& p : planes) {
    // The box corner farthest along the normal decides whether the box is wholly behind.
    float r = b.extents.x * std::fabs(p.normal.x) + b.extents.y * std::fabs(p.normal.y) +
              b.extents.z * std::fabs(p.normal.z);
    if (p.GetDistanceToPoint(b.center) + r < 0) return false;
  }
  return true;
}

}  // namespace engine
