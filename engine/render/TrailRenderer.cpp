/*
 * Records where a moving object has been as points with birth times, and turns a point's age into
 * a width and a colour. OnEnable and OnDisable enter and leave the render world's trail list.
 * Sample then drops expired points, lays the head and tests autodestruct, in that order; dropping
 * from the front relies on points being stored oldest first.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"

namespace engine {

GAPCAR_REFLECT(engine::TrailRenderer, engine::Renderer) {
  t.Field("time", &TrailRenderer::time);
  t.Field("startWidth", &TrailRenderer::startWidth);
  t.Field("endWidth", &TrailRenderer::endWidth);
  t.Field("startColor", &TrailRenderer::startColor);
  t.Field("endColor", &TrailRenderer::endColor);
  t.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
  t.Field("emitting", &TrailRenderer::emitting);
  t.Field("autodestruct", &TrailRenderer::autodestruct);
  t.Method("Clear", &TrailRenderer::Clear);
  t.DisallowMultiple();
}

void TrailRenderer::OnEnable() {
  if (auto* w = RenderWorld::Get()) w->trails.Add(this);
}
void TrailRenderer::OnDisable() {
  if (auto* w = RenderWorld::Get()) w->trails.Remove(this);
}

void TrailRenderer::AddPosition(Vec3 p) {
  m_points.push_back({p, m_now});
  m_hadPoints = true;
}

float TrailRenderer::WidthAt(float age) const {
  // With time 5, an age of 2.5 gives t = 0.5. A time of zero or less skips the division and gives
  // the end width.
  float t = time > 0 ? Clamp01(age / time) : 1.0f;
  return Lerp(startWidth, endWidth, t);
}

Color TrailRenderer::ColorAt(float age) const {
  float t = time > 0 ? Clamp01(age / time) : 1.0f;
  return Lerp(startColor, endColor, t);
}

void TrailRenderer::Sample(double now) {
  m_now = now;
  // Oldest points sit at the front.
  auto alive = std::find_if(m_points.begin(), m_points.end(), [&](const Point& p) { return now - p.born < time; });
  m_points.erase(m_points.begin(), alive);
  if (emitting) {
    Vec3 head = transform()->position();
    if (m_points.empty() || Distance(m_points.back().position, head) >= minVertexDistance) AddPosition(head);
  }
  // An emitting trail has just refilled an empty list above, so this fires only with emitting off.
  // m_hadPoints spares a trail that never laid a point.
  if (autodestruct && m_hadPoints && m_points.empty() && gameObject() && !gameObject()->IsDestroyQueued())
    Destroy(gameObject());
}

Bounds TrailRenderer::bounds() const {
  if (m_points.empty()) return {transform()->position(), {}};
  Bounds b{m_points[0].position, {}};
  for (auto& p : m_points) b.Encapsulate(p.position);
  float w = std::max(startWidth, endWidth) * 0.5f;
  b.extents += Vec3{w, w, w};
  return b;
}

}  // namespace engine
