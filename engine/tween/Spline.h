#pragma once
/// Curves through control points with an arc-length table, so that a point can be taken at a fraction of the
/// length and a follower moves at an even speed whatever the spacing of the points.
///
/// Linear: straight segments between the points. CatmullRom: a smooth curve through every point (the end
/// segments use mirrored phantom points; a closed curve wraps). CubicBezier: anchor, handle, handle, anchor,
/// handle, handle, anchor… (3n + 1 points; spare points at the end are ignored; never closed).
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class SplinePath {
 public:
  SplinePath() = default;
  SplinePath(const std::vector<Vec3>& points, PathType type, bool closed = false) { Build(points, type, closed); }

  /// Rebuilds from new points, reusing the storage.
  void Build(const std::vector<Vec3>& points, PathType type, bool closed = false);
  void Clear();

  bool Empty() const { return m_points.empty(); }
  int SegmentCount() const { return m_segments; }
  float Length() const { return m_length.empty() ? 0.0f : m_length.back(); }
  const std::vector<Vec3>& points() const { return m_points; }
  PathType type() const { return m_type; }
  bool closed() const { return m_closed; }

  /// Point at fraction `u` of the length (clamped to 0..1).
  Vec3 PointAtFraction(float u) const;
  /// Unit direction of travel at fraction `u`.
  Vec3 TangentAtFraction(float u) const;
  /// Point at curve parameter `s` in [0, SegmentCount()] (segment index plus local parameter).
  Vec3 PointAtParameter(float s) const;
  Vec3 DerivativeAtParameter(float s) const;
  /// Curve parameter at fraction `u` of the length.
  float ParameterAtFraction(float u) const;
  /// Fraction of the length at the point of the path nearest to `p`.
  float Project(Vec3 p) const;

 private:
  static constexpr int kSamplesPerSegment = 16;
  void Segment(int i, Vec3& a, Vec3& b, Vec3& c, Vec3& d) const;
  Vec3 PointAt(int seg, float t) const;
  Vec3 DerivativeAt(int seg, float t) const;

  std::vector<Vec3> m_points;
  std::vector<float> m_length;  // cumulative length at each sample (kSamplesPerSegment per segment)
  PathType m_type = PathType::Linear;
  bool m_closed = false;
  int m_segments = 0;
};

}  // namespace engine
