/*
 * Turns the component's points into a world-space SplinePath and answers position, direction,
 * length and projection queries from it. Each query goes through path(), which rebuilds the curve
 * only when something differs from the copies kept at the last build.
 */
#include "engine/tween/SplineComputer.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace engine {

const SplinePath& SplineComputer::path() {
  Transform* t = transform();
  // World-space points do not depend on the transform, so a constant version keeps the object's
  // movement from forcing rebuilds.
  uint64_t version = space == Space::Self ? t->changeVersion() : 0;
  // m_builtVersion starts at all ones, which differs from 0, so the first world-space call builds.
  // The points are compared last, since that costs the most.
  if (version != m_builtVersion || splineType != m_builtType || closed != m_builtClosed || space != m_builtSpace ||
      points != m_builtPoints) {
    m_builtPoints = points;
    m_builtType = splineType;
    m_builtClosed = closed;
    m_builtSpace = space;
    m_builtVersion = version;
    m_scratch.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i)
      m_scratch[i] = space == Space::Self ? t->TransformPoint(points[i]) : points[i];
    m_path.Build(m_scratch, splineType, closed);
  }
  return m_path;
}

Vec3 SplineComputer::EvaluatePosition(double percent) { return path().PointAtFraction(float(percent)); }
Vec3 SplineComputer::EvaluateDirection(double percent) { return path().TangentAtFraction(float(percent)); }
float SplineComputer::CalculateLength() { return path().Length(); }
double SplineComputer::Project(Vec3 worldPoint) { return path().Project(worldPoint); }

GAPCAR_REFLECT(engine::SplineComputer, engine::Behaviour) {
  t.Field("points", &SplineComputer::points);
  t.Field("splineType", &SplineComputer::splineType);
  t.Field("closed", &SplineComputer::closed);
  t.Field("space", &SplineComputer::space);
}

}  // namespace engine
