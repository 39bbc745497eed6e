#pragma once
/// A capsule collider: a cylinder with hemispherical ends along one local axis.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  Vec3 center() const { return m_center; }
  void SetCenter(Vec3 c);
  float radius() const { return m_radius; }
  void SetRadius(float r);
  /// Total length including both caps; below 2 × radius the capsule is a sphere.
  float height() const { return m_height; }
  void SetHeight(float h);
  /// The local axis the capsule lies along: 0 x, 1 y, 2 z.
  int direction() const { return m_direction; }
  void SetDirection(int axis);

 protected:
  btCollisionShape* BuildShape(Vec3 scale) const override;
  Vec3 ShapeCenter() const override { return m_center; }
  float ShapeVolume(Vec3 scale) const override;
  Vec3 ClosestPointInShape(Vec3 p, Vec3 scale) const override;

 private:
  /// Radius and half the distance between the cap centres for a world scale.
  void ScaledDims(Vec3 scale, float& radius, float& halfSegment) const;
  Vec3 m_center{};
  float m_radius = 0.5f;
  float m_height = 2.0f;
  int m_direction = 1;
};

}  // namespace engine
