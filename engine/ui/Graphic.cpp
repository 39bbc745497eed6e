#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

GAPCAR_REFLECT(engine::Graphic, engine::Behaviour) {
  t.Field("color", &Graphic::color);
  t.Field("materialColor", &Graphic::materialColor);
  t.Field("raycastTarget", &Graphic::raycastTarget);
}

Vec2 UiDrawContext::ToScreen(Vec2 local) const {
  Vec3 w = localToWorld.MultiplyPoint3x4({local.x, local.y, 0});
  return RectTransformUtility::WorldToScreenPoint(camera, w);
}

Rect UiDrawContext::ScreenBounds() const {
  float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, corners[i].x);
    x1 = std::max(x1, corners[i].x);
    y0 = std::min(y0, corners[i].y);
    y1 = std::max(y1, corners[i].y);
  }
  return Rect::MinMax(x0, y0, x1, y1);
}

void Graphic::Awake() {
  if (!RectTransform::Of(gameObject())) gameObject()->AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

Canvas* Graphic::canvas() const {
  RectTransform* rt = rectTransform();
  return rt ? rt->canvas() : nullptr;
}

Color Graphic::drawColor() const {
  return {color.r * materialColor.r * m_tint.r, color.g * materialColor.g * m_tint.g,
          color.b * materialColor.b * m_tint.b, color.a * materialColor.a * m_tint.a};
}

void Graphic::CrossFadeColor(Color target, float duration) {
  if (duration <= 0) {
    m_tint = m_tintFrom = m_tintTo = target;
    m_tintDuration = m_tintTime = 0;
    return;
  }
  m_tintFrom = m_tint;
  m_tintTo = target;
  m_tintTime = 0;
  m_tintDuration = duration;
}

void Graphic::StepTint(float dt) {
  if (m_tintDuration <= 0) return;
  m_tintTime += dt;
  float k = Clamp01(m_tintTime / m_tintDuration);
  m_tint = Lerp(m_tintFrom, m_tintTo, k);
  if (k >= 1) m_tintDuration = 0;
}

}  // namespace engine
