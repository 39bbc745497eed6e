#pragma once
/// A collider from a triangle mesh: a convex hull of its vertices, or the triangles themselves.
#include "engine/physics/Collider.h"

namespace engine {

/// Non-convex meshes collide only on static colliders and kinematic bodies, as physics engines allow; on a
/// dynamic body such a collider is left out (with a logged error) until the body becomes kinematic.
class MeshCollider : public Collider {
 public:
  const MeshPtr& sharedMesh() const { return m_mesh; }
  void SetSharedMesh(MeshPtr mesh);
  bool convex() const { return m_convex; }
  void SetConvex(bool convex);

 protected:
  btCollisionShape* BuildShape(Vec3 scale) const override;
  float ShapeVolume(Vec3 scale) const override;
  Vec3 ClosestPointInShape(Vec3 p, Vec3 scale) const override;
  bool IsConcave() const override { return !m_convex; }
  uint64_t ShapeVersion() const override;
  Vec3 ShapeCentroid(Vec3 scale) const override;

 private:
  MeshPtr m_mesh;
  bool m_convex = false;
  uint64_t m_meshSerial = 0;  // bumped when another mesh is set
};

}  // namespace engine
