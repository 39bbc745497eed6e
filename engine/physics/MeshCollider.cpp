/*
 * Turns a triangle mesh into Bullet collision shapes, either a convex hull of the vertices or a
 * triangle mesh with its own bounding tree, and answers volume, centroid and closest-point
 * questions from the same data. The setters ignore a repeated value and otherwise call
 * ShapeChanged, while ShapeVersion folds mesh, mesh version and mode into one number. Scale is
 * baked into the vertices of each build, so a shape fits just the scale it was built with.
 */
#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <limits>

#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

using namespace physics_detail;

namespace {

// A triangle shape that owns its (scaled) vertices and indices.
struct TriangleStorage {
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  // Holds raw pointers into the two vectors above, so neither may grow or be reassigned once the
  // constructor has filled them.
  btTriangleIndexVertexArray array;
  TriangleStorage(const MeshData& mesh, Vec3 scale) {
    vertices.reserve(mesh.positions.size() * 3);
    for (Vec3 p : mesh.positions) {
      Vec3 s = Scale(p, scale);
      vertices.insert(vertices.end(), {s.x, s.y, s.z});
    }
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
      // An index past the vertex list would make Bullet read outside the buffer, so the whole
      // triangle is dropped.
      if (a >= mesh.positions.size() || b >= mesh.positions.size() || c >= mesh.positions.size()) continue;
      indices.insert(indices.end(), {int(a), int(b), int(c)});
    }
    btIndexedMesh part;
    part.m_numTriangles = int(indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = int(mesh.positions.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices.data());
    part.m_vertexStride = 3 * sizeof(btScalar);
    part.m_indexType = PHY_INTEGER;
    array.addIndexedMesh(part, PHY_INTEGER);
  }
};

// The base order matters: TriangleStorage is constructed first, so the array is complete when
// btBvhTriangleMeshShape builds its tree from it, and it is destroyed last.
class OwnedTriangleMesh : private TriangleStorage, public btBvhTriangleMeshShape {
 public:
  OwnedTriangleMesh(const MeshData& mesh, Vec3 scale)
      : TriangleStorage(mesh, scale), btBvhTriangleMeshShape(&array, true) {}
};

// Applies the same index test as TriangleStorage, so true means that at least one triangle will
// survive there.
bool HasTriangles(const MeshData& m) {
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
    if (m.indices[i] < m.positions.size() && m.indices[i + 1] < m.positions.size() && m.indices[i + 2] < m.positions.size())
      return true;
  return false;
}

// Nearest point of triangle abc to p.
Vec3 ClosestOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
  Vec3 ab = b - a, ac = c - a, ap = p - a;
  float d1 = Dot(ab, ap), d2 = Dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  Vec3 bp = p - b;
  float d3 = Dot(ab, bp), d4 = Dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  // A vc of zero or less puts p on the outer side of edge ab. With a=(0,0,0), b=(4,0,0), c=(0,4,0)
  // and p=(1,-1,0), d1=4, d3=-12 and vc=-64, so the result is a + ab * 4/16 = (1,0,0).
  float vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  Vec3 cp = p - c;
  float d5 = Dot(ab, cp), d6 = Dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  float denom = 1.0f / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace

void MeshCollider::SetSharedMesh(MeshPtr mesh) {
  if (mesh == m_mesh) return;
  m_mesh = std::move(mesh);
  // Keeps ShapeVersion changing even when the new mesh has the same version number as the old one.
  ++m_meshSerial;
  ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
  if (convex == m_convex) return;
  m_convex = convex;
  ShapeChanged();
}

uint64_t MeshCollider::ShapeVersion() const {
  // The serial starts at bit 40, the mesh version sits below it and bit 63 is the convex flag;
  // they stay apart while the version is under 2^40 and the serial under 2^23.
  return (m_meshSerial << 40) ^ (m_mesh ? m_mesh->version : 0) ^ (m_convex ? 1ull << 63 : 0);
}

btCollisionShape* MeshCollider::BuildShape(Vec3 scale) const {
  if (!m_mesh || m_mesh->positions.empty()) return nullptr;
  if (m_convex) {
    auto* hull = new btConvexHullShape();
    // Passing false puts off the bounds update for each point, so recalcLocalAabb has to follow
    // the loop.
    for (Vec3 p : m_mesh->positions) hull->addPoint(ToBt(Scale(p, scale)), false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    hull->setMargin(0.01f);
    return hull;
  }
  if (!HasTriangles(*m_mesh)) return nullptr;
  return new OwnedTriangleMesh(*m_mesh, scale);
}

float MeshCollider::ShapeVolume(Vec3 scale) const {
  if (!m_mesh) return 0;
  // This is the volume of the scaled bounding box, not of the mesh itself. Abs keeps it positive
  // under mirroring: size (2,1,1) at scale (-1,2,1) gives 4.
  Vec3 s = Abs(Scale(m_mesh->bounds.size(), scale));
  return s.x * s.y * s.z;
}

Vec3 MeshCollider::ShapeCentroid(Vec3 scale) const { return m_mesh ? Scale(m_mesh->bounds.center, scale) : Vec3{}; }

Vec3 MeshCollider::ClosestPointInShape(Vec3 p, Vec3 scale) const {
  if (!m_mesh || m_mesh->positions.empty()) return p;
  if (m_convex) {
    btConvexHullShape hull;
    for (Vec3 v : m_mesh->positions) hull.addPoint(ToBt(Scale(v, scale)), false);
    hull.recalcLocalAabb();
    // Without a margin the answer lies on the hull of the vertices rather than on a padded
    // surface.
    hull.setMargin(0);
    return FromBt(ConvexClosestPoint(&hull, btTransform::getIdentity(), ToBt(p)));
  }
  // Returned unchanged when no triangle has valid indices. Otherwise the result lies on the
  // surface, even for a p enclosed by the mesh.
  Vec3 best = p;
  float bestD = std::numeric_limits<float>::infinity();
  const auto& pos = m_mesh->positions;
  const auto& idx = m_mesh->indices;
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    if (idx[i] >= pos.size() || idx[i + 1] >= pos.size() || idx[i + 2] >= pos.size()) continue;
    Vec3 q = ClosestOnTriangle(p, Scale(pos[idx[i]], scale), Scale(pos[idx[i + 1]], scale), Scale(pos[idx[i + 2]], scale));
    float d = (q - p).SqrLength();
    if (d < bestD) {
      bestD = d;
      best = q;
    }
  }
  return best;
}

GAPCAR_REFLECT(engine::MeshCollider, engine::Collider) {
  t.Property<MeshPtr>("sharedMesh", &MeshCollider::sharedMesh, &MeshCollider::SetSharedMesh);
  t.Property<bool>("convex", &MeshCollider::convex, &MeshCollider::SetConvex);
}

}  // namespace engine
