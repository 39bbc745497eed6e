/*
 * Supplies the colour and coordinate arithmetic that drawing components share. drawColor
 * multiplies two stored colours by a state tint, and that tint is worked out from the unscaled
 * clock at each read, so nothing has to advance it per frame. CrossFadeColor only records the two
 * ends, the start time and the duration of a fade.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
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

// A rotated element can have its extremes at any of the corners, so all four are compared.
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
  const Color tint = stateTint();
  return {color.r * materialColor.r * tint.r, color.g * materialColor.g * tint.g,
          color.b * materialColor.b * tint.b, color.a * materialColor.a * tint.a};
}

Color Graphic::stateTint() const {
  // Returning here keeps zero out of the division below and covers a graphic that was never faded.
  if (m_tintDuration <= 0) return m_tintTo;
  const float k = Clamp01(float(Time::unscaledTimeAsDouble() - m_tintStart) / m_tintDuration);
  return k >= 1 ? m_tintTo : Lerp(m_tintFrom, m_tintTo, k);
}

void Graphic::CrossFadeColor(Color target, float duration) {
  if (duration <= 0) {
    m_tintFrom = m_tintTo = target;
    m_tintDuration = 0;
    return;
  }
  // Must run before the other fields change, because stateTint reads them. A white-to-black fade
  // interrupted halfway continues from mid grey instead of jumping.
  m_tintFrom = stateTint();
  m_tintTo = target;
  // The frame's own time counts: a fade started by this frame's input shows one frame along when drawn.
  m_tintStart = Time::unscaledTimeAsDouble() - double(Time::unscaledDeltaTime());
  m_tintDuration = duration;
}

}  // namespace engine
