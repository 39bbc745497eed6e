/*
 * Implements a capsule collider on Bullet's capsule shapes. ScaledDims turns radius, height and
 * world scale into the radius and half segment that the shape, volume and closest-point methods
 * share, so the three agree. Setters call ShapeChanged only on a real change.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

using namespace physics_detail;

void CapsuleCollider::SetCenter(Vec3 c) {
  if (c == m_center) return;
  m_center = c;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
  r = std::max(r, 0.0f);
  if (r == m_radius) return;
  m_radius = r;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
  h = std::max(h, 0.0f);
  if (h == m_height) return;
  m_height = h;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  // The direction also indexes vector components in the methods below, so a bad axis is logged and
  // the old one kept.
  if (axis < 0 || axis > 2) {
    spdlog::error("{}: capsule direction {} is not 0 (x), 1 (y) or 2 (z)", gameObject() ? gameObject()->Path() : "?", axis);
    return;
  }
  if (axis == m_direction) return;
  m_direction = axis;
  ShapeChanged();
}

void CapsuleCollider::ScaledDims(Vec3 scale, float& radius, float& halfSegment) const {
  Vec3 s = Abs(scale);
  // The larger of the two cross scales sets the radius, keeping the section round. With the
  // defaults and scale (1, 2, 3), radius is 0.5 * 3 = 1.5, height 2 * 2 = 4 and half segment 2 -
  // 1.5 = 0.5.
  float across = m_direction == 0 ? std::max(s.y, s.z) : m_direction == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  radius = std::max(m_radius * across, 1e-4f);
  float height = m_height * s[m_direction];
  halfSegment = std::max(0.0f, height * 0.5f - radius);
}

btCollisionShape* CapsuleCollider::BuildShape(Vec3 scale) const {
  float r, hs;
  ScaledDims(scale, r, hs);
  switch (m_direction) {
    // Bullet's height is the distance between the cap centres, not the total length.
    case 0: return new btCapsuleShapeX(r, 2 * hs);
    case 2: return new btCapsuleShapeZ(r, 2 * hs);
    default: return new btCapsuleShape(r, 2 * hs);
  }
}

float CapsuleCollider::ShapeVolume(Vec3 scale) const {
  float r, hs;
  ScaledDims(scale, r, hs);
  return kPi * r * r * (2 * hs) + 4.0f / 3.0f * kPi * r * r * r;
}

Vec3 CapsuleCollider::ClosestPointInShape(Vec3 p, Vec3 scale) const {
  float r, hs;
  ScaledDims(scale, r, hs);
  Vec3 c{};
  // The nearest point on the segment between the cap centres, with p measured from the capsule's
  // centre.
  c[m_direction] = std::clamp(p[m_direction], -hs, hs);
  Vec3 d = p - c;
  float len = d.Length();
  if (len <= r) return p;
  // Here len exceeds r, which is at least 1e-4, so the division cannot be by zero.
  return c + d * (r / len);
}

GAPCAR_REFLECT(engine::CapsuleCollider, engine::Collider) {
  t.Property<Vec3>("center", &CapsuleCollider::center, &CapsuleCollider::SetCenter);
  t.Property<float>("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius);
  t.Property<float>("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight);
  t.Property<int>("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);
}

}  // namespace engine
