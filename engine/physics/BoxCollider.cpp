/*
 * Implements a box collider on Bullet's box shape. Setters report a change through ShapeChanged
 * only when the value differs, and the shape, volume and closest-point queries each derive the
 * scaled extents from m_size.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

using namespace physics_detail;

void BoxCollider::SetCenter(Vec3 c) {
  if (c == m_center) return;
  m_center = c;
  ShapeChanged();
}

void BoxCollider::SetSize(Vec3 s) {
  // The sign is dropped before comparing, so -2 equals a stored 2.
  s = Abs(s);
  if (s == m_size) return;
  m_size = s;
  ShapeChanged();
}

btCollisionShape* BoxCollider::BuildShape(Vec3 scale) const {
  Vec3 half = Abs(Scale(m_size, scale)) * 0.5f;
  // The floor keeps a flat or zero-sized axis from producing a degenerate shape.
  half = {std::max(half.x, 1e-4f), std::max(half.y, 1e-4f), std::max(half.z, 1e-4f)};
  auto* box = new btBoxShape(ToBt(half));
  // Bullet keeps the margin inside the box; thin boxes need a thinner one.
  float smallest = std::min(half.x, std::min(half.y, half.z));
  // A smallest half extent of 0.05 gives 0.01; 0.5 would give 0.1 and is capped at 0.04.
  box->setMargin(std::min(0.04f, 0.2f * smallest));
  return box;
}

float BoxCollider::ShapeVolume(Vec3 scale) const {
  Vec3 s = Abs(Scale(m_size, scale));
  return s.x * s.y * s.z;
}

Vec3 BoxCollider::ClosestPointInShape(Vec3 p, Vec3 scale) const {
  Vec3 h = Abs(Scale(m_size, scale)) * 0.5f;
  return {std::clamp(p.x, -h.x, h.x), std::clamp(p.y, -h.y, h.y), std::clamp(p.z, -h.z, h.z)};
}

GAPCAR_REFLECT(engine::BoxCollider, engine::Collider) {
  t.Property<Vec3>("center", &BoxCollider::center, &BoxCollider::SetCenter);
  t.Property<Vec3>("size", &BoxCollider::size, &BoxCollider::SetSize);
}

}  // namespace engine
