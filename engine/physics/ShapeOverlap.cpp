// Exact overlap tests for trigger volumes: closed forms for boxes and capsules, GJK for other convex shapes,
// per triangle for meshes.
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsInternal.h"

namespace engine::physics_detail {

namespace {

// Separating-axis test of two oriented boxes; touching counts as overlapping.
bool BoxBox(const btBoxShape* a, const btTransform& ta, const btBoxShape* b, const btTransform& tb) {
  // The extents include Bullet's collision margin, so they describe the full box. The test looks
  // for an axis on which the two boxes' projections leave a gap: three face normals of A, three of
  // B and nine edge cross products. One gap proves separation, and if none of the 15 has one the
  // boxes overlap.
  const btVector3 ea = a->getHalfExtentsWithMargin(), eb = b->getHalfExtentsWithMargin();
  const btMatrix3x3& ra = ta.getBasis();
  const btMatrix3x3& rb = tb.getBasis();
  // B's axes in A's frame.
  btMatrix3x3 r = ra.transposeTimes(rb);
  btVector3 t = ra.transpose() * (tb.getOrigin() - ta.getOrigin());
  btMatrix3x3 absR;
  // When an edge of A is parallel to an edge of B, their cross product is almost zero and both
  // sides of that test shrink to rounding noise. The small term keeps the radii above the noise,
  // so such an axis cannot report a false gap.
  const btScalar eps = btScalar(1e-6);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) absR[i][j] = btFabs(r[i][j]) + eps;
  for (int i = 0; i < 3; ++i) {
    btScalar rA = ea[i];
    btScalar rB = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    // Two aligned boxes with half extents of 1 and centres 2 apart on x give 2 against about
    // 2.000003, so touching faces are not separated.
    if (btFabs(t[i]) > rA + rB) return false;
  }
  for (int j = 0; j < 3; ++j) {
    btScalar rA = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    btScalar rB = eb[j];
    btScalar d = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (btFabs(d) > rA + rB) return false;
  }
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      // The axis is A's edge i crossed with B's edge j. It is not normalised, which is harmless
      // because both radii and the centre distance carry the same scale.
      btScalar rA = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      btScalar rB = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      btScalar d = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (btFabs(d) > rA + rB) return false;
    }
  }
  return true;
}

void CapsuleSegment(const btCapsuleShape* c, const btTransform& t, btVector3& p0, btVector3& p1) {
  btVector3 axis(0, 0, 0);
  // The half height leaves out the round caps, so the end points are the cap centres and callers
  // must add the radius themselves.
  axis[c->getUpAxis()] = c->getHalfHeight();
  p0 = t * (-axis);
  p1 = t * axis;
}

// Squared distance from p to a box centred on the origin with half extents e, and zero inside it.
// With e = (1, 1, 1), p = (3, 0.5, -2) gives 4 + 0 + 1 = 5.
btScalar PointBoxDistance2(const btVector3& p, const btVector3& e) {
  btScalar d2 = 0;
  for (int i = 0; i < 3; ++i) {
    btScalar v = p[i];
    if (v < -e[i]) d2 += (v + e[i]) * (v + e[i]);
    else if (v > e[i]) d2 += (v - e[i]) * (v - e[i]);
  }
  return d2;
}

bool CapsuleBox(const btCapsuleShape* c, const btTransform& tc, const btBoxShape* b, const btTransform& tb) {
  btVector3 p0, p1;
  CapsuleSegment(c, tc, p0, p1);
  // In the box's own frame the box is axis-aligned, as PointBoxDistance2 needs. The move is rigid,
  // so the radius still applies unchanged.
  btTransform inv = tb.inverse();
  p0 = inv * p0;
  p1 = inv * p1;
  const btVector3 e = b->getHalfExtentsWithMargin();
  const btScalar r2 = c->getRadius() * c->getRadius();
  // Distance to a box along a segment is convex: golden-section search for its minimum.
  btScalar lo = 0, hi = 1;
  // This ratio lets one probe be reused in each step. The probes start at 0.382 and 0.618; if the
  // first is lower, hi becomes 0.618, the old 0.382 serves as x2 and only x1 = 0.236 is evaluated.
  const btScalar g = btScalar(0.6180339887);
  btScalar x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
  btScalar f1 = PointBoxDistance2(p0.lerp(p1, x1), e), f2 = PointBoxDistance2(p0.lerp(p1, x2), e);
  // The probes stay inside the interval, so a minimum at an end of the segment is tested here
  // directly.
  if (PointBoxDistance2(p0, e) <= r2 || PointBoxDistance2(p1, e) <= r2) return true;
  for (int it = 0; it < 40; ++it) {
    if (f1 <= r2 || f2 <= r2) return true;
    if (f1 < f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - g * (hi - lo);
      f1 = PointBoxDistance2(p0.lerp(p1, x1), e);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + g * (hi - lo);
      f2 = PointBoxDistance2(p0.lerp(p1, x2), e);
    }
  }
  return std::min(f1, f2) <= r2;
}

btScalar SegmentSegmentDistance2(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2) {
  btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  btScalar a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
  btScalar s = 0, t = 0;
  const btScalar eps = btScalar(1e-12);
  // Near-zero lengths are handled before the divisions by a and e below. A capsule without a
  // straight part arrives here as a point.
  if (a <= eps && e <= eps) return r.dot(r);
  if (a <= eps) {
    t = btClamped(f / e, btScalar(0), btScalar(1));
  } else {
    btScalar c = d1.dot(r);
    if (e <= eps) {
      s = btClamped(-c / a, btScalar(0), btScalar(1));
    } else {
      btScalar b = d1.dot(d2), denom = a * e - b * b;
      // A denominator near zero means parallel segments, where s starts at 0 and t is derived from
      // it.
      s = denom > eps ? btClamped((b * f - c * e) / denom, btScalar(0), btScalar(1)) : 0;
      t = (b * s + f) / e;
      // Clamping t moves the point on the second segment, so s must be solved again for that end.
      // From (0,0,0)-(4,0,0) to (1,3,0)-(1,1,0), s = 0.25 and t = 1.5; t becomes 1, s stays 0.25
      // and the squared distance is 1.
      if (t < 0) {
        t = 0;
        s = btClamped(-c / a, btScalar(0), btScalar(1));
      } else if (t > 1) {
        t = 1;
        s = btClamped((b - c) / a, btScalar(0), btScalar(1));
      }
    }
  }
  btVector3 c1 = p1 + d1 * s, c2 = p2 + d2 * t;
  return (c1 - c2).length2();
}

bool CapsuleCapsule(const btCapsuleShape* a, const btTransform& ta, const btCapsuleShape* b, const btTransform& tb) {
  btVector3 a0, a1, b0, b1;
  CapsuleSegment(a, ta, a0, a1);
  CapsuleSegment(b, tb, b0, b1);
  btScalar r = a->getRadius() + b->getRadius();
  return SegmentSegmentDistance2(a0, a1, b0, b1) <= r * r;
}

bool ConvexConvex(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb) {
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver epa;
  // GJK measures the gap between separate shapes, and the EPA solver supplies a negative distance
  // when they penetrate.
  btGjkPairDetector gjk(a, b, &simplex, &epa);
  btDiscreteCollisionDetectorInterface::ClosestPointInput in;
  in.m_transformA = ta;
  in.m_transformB = tb;
  btPointCollector out;
  gjk.getClosestPoints(in, out, nullptr);
  // No answer only when the solver gave up on a deep overlap.
  return !out.m_hasResult || out.m_distance <= 0;
}

struct TriangleOverlap : btTriangleCallback {
  const btConvexShape* convex;
  btTransform convexInMesh;
  bool hit = false;
  void processTriangle(btVector3* tri, int, int) override {
    // The callback cannot stop the mesh walk, so later triangles are skipped cheaply and cannot
    // overwrite a hit.
    if (hit) return;
    btTriangleShape shape(tri[0], tri[1], tri[2]);
    // Bullet's default margin would thicken the triangle and report overlaps before contact.
    shape.setMargin(0);
    hit = ConvexConvex(convex, convexInMesh, &shape, btTransform::getIdentity());
  }
};

bool ConvexConcave(const btConvexShape* a, const btTransform& ta, const btConcaveShape* mesh, const btTransform& tm) {
  TriangleOverlap cb;
  cb.convex = a;
  // Triangles arrive in mesh space, so the convex shape is brought there once instead of
  // transforming every triangle. The bounding box below must be in the same space.
  cb.convexInMesh = tm.inverse() * ta;
  btVector3 mn, mx;
  a->getAabb(cb.convexInMesh, mn, mx);
  mesh->processAllTriangles(&cb, mn, mx);
  return cb.hit;
}

}  // namespace

bool ShapesOverlap(const btCollisionShape* a, const btTransform& ta, const btCollisionShape* b, const btTransform& tb) {
  const int sa = a->getShapeType(), sb = b->getShapeType();
  // Boxes and capsules are convex too, so their closed forms must be tried before the general
  // convex branch. Overlap is symmetric, which lets mixed pairs swap their arguments.
  if (sa == BOX_SHAPE_PROXYTYPE && sb == BOX_SHAPE_PROXYTYPE)
    return BoxBox(static_cast<const btBoxShape*>(a), ta, static_cast<const btBoxShape*>(b), tb);
  if (sa == CAPSULE_SHAPE_PROXYTYPE && sb == BOX_SHAPE_PROXYTYPE)
    return CapsuleBox(static_cast<const btCapsuleShape*>(a), ta, static_cast<const btBoxShape*>(b), tb);
  if (sa == BOX_SHAPE_PROXYTYPE && sb == CAPSULE_SHAPE_PROXYTYPE)
    return CapsuleBox(static_cast<const btCapsuleShape*>(b), tb, static_cast<const btBoxShape*>(a), ta);
  if (sa == CAPSULE_SHAPE_PROXYTYPE && sb == CAPSULE_SHAPE_PROXYTYPE)
    return CapsuleCapsule(static_cast<const btCapsuleShape*>(a), ta, static_cast<const btCapsuleShape*>(b), tb);
  if (a->isConvex() && b->isConvex())
    return ConvexConvex(static_cast<const btConvexShape*>(a), ta, static_cast<const btConvexShape*>(b), tb);
  if (a->isConvex() && b->isConcave())
    return ConvexConcave(static_cast<const btConvexShape*>(a), ta, static_cast<const btConcaveShape*>(b), tb);
  if (a->isConcave() && b->isConvex())
    return ConvexConcave(static_cast<const btConvexShape*>(b), tb, static_cast<const btConcaveShape*>(a), ta);
  return false;  // two triangle meshes never report overlaps
}

btVector3 ConvexClosestPoint(const btConvexShape* shape, const btTransform& t, const btVector3& p) {
  // A sphere of radius zero stands for the query point, so the pair detector can measure from it.
  btSphereShape point(0);
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver epa;
  btGjkPairDetector gjk(shape, &point, &simplex, &epa);
  btDiscreteCollisionDetectorInterface::ClosestPointInput in;
  in.m_transformA = t;
  in.m_transformB = btTransform(btQuaternion::getIdentity(), p);
  btPointCollector out;
  gjk.getClosestPoints(in, out, nullptr);
  // A point inside or touching the shape is its own closest point.
  if (!out.m_hasResult || out.m_distance <= 0) return p;
  // The collector reports the point on B (the query point) and the normal from A to B.
  return out.m_pointInWorld + out.m_normalOnBInWorld * out.m_distance;
}

}  // namespace engine::physics_detail
