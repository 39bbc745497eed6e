#pragma once
/// A spline in the scene: control points (in the object's own space, or the world's) joined by a curve.
/// Followers and tools query positions by percent of its length, in world space.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Spline.h"

namespace engine {

class SplineComputer : public Behaviour {
 public:
  std::vector<Vec3> points;
  /// Not called "type": in content that key names the component.
  PathType splineType = PathType::CatmullRom;
  bool closed = false;
  /// Space::Self: the points move with the object; Space::World: they stay where they are.
  Space space = Space::Self;

  /// World position at `percent` (0..1) of the length.
  Vec3 EvaluatePosition(double percent);
  /// World direction of travel at `percent`.
  Vec3 EvaluateDirection(double percent);
  /// Length in world units.
  float CalculateLength();
  /// Percent of the length at the point of the spline nearest to `worldPoint`.
  double Project(Vec3 worldPoint);
  /// The curve in world space, rebuilt when the points, settings or the object's placement changed.
  const SplinePath& path();

 private:
  SplinePath m_path;
  std::vector<Vec3> m_builtPoints;
  std::vector<Vec3> m_scratch;
  PathType m_builtType = PathType::Linear;
  bool m_builtClosed = false;
  Space m_builtSpace = Space::Self;
  uint64_t m_builtVersion = ~0ull;
};

}  // namespace engine
