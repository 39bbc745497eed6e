#pragma once
/// An oriented box collider.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  /// Centre in the object's local space.
  Vec3 center() const { return m_center; }
  void SetCenter(Vec3 c);
  /// Edge lengths in the object's local space (the object's scale applies on top).
  Vec3 size() const { return m_size; }
  void SetSize(Vec3 s);

 protected:
  btCollisionShape* BuildShape(Vec3 scale) const override;
  Vec3 ShapeCenter() const override { return m_center; }
  float ShapeVolume(Vec3 scale) const override;
  Vec3 ClosestPointInShape(Vec3 p, Vec3 scale) const override;

 private:
  Vec3 m_center{};
  Vec3 m_size{1, 1, 1};
};

}  // namespace engine
