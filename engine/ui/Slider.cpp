/*
 * Maps a pointer position along a track to a value between the two limits, and shows the value by
 * moving the anchors of the fill and the handle. A press or drag runs through UpdateDrag to a
 * fraction from 0 to 1, then through SetNormalizedValue to Set, which limits, stores, shows and
 * announces the value. A press on the handle stores an offset that later drags subtract. Values
 * set silently while the slider is inactive stay raw until OnEnable passes them through Set.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

GAPCAR_REFLECT(engine::Slider, engine::Selectable) {
  t.Field("fillRect", &Slider::fillRect);
  t.Field("handleRect", &Slider::handleRect);
  t.Field("direction", &Slider::direction);
  t.Field("minValue", &Slider::minValue);
  t.Field("maxValue", &Slider::maxValue);
  t.Field("wholeNumbers", &Slider::wholeNumbers);
  // Content values are taken as given and clamped once the slider is enabled (min and max may come later).
  t.Property<float>("value", &Slider::value, &Slider::SetValueWithoutNotify);
  t.Field("onValueChanged", &Slider::onValueChanged);
  t.Method("SetValue", &Slider::SetValue);
}

namespace {
int AxisOf(Slider::Direction d) {
  return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft ? 0 : 1;
}
bool Reversed(Slider::Direction d) {
  return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
float Get(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
void Put(Vec2& v, int axis, float f) { (axis == 0 ? v.x : v.y) = f; }
}  // namespace

void Slider::Awake() { Selectable::Awake(); }

void Slider::OnEnable() {
  Selectable::OnEnable();
  Set(m_value, false);
  UpdateVisuals();
}

void Slider::SetValue(float v) { Set(v, true); }

void Slider::SetValueWithoutNotify(float v) {
  if (!gameObject() || !IsActiveAndEnabled()) {
    // Limiting here could lose content: a value of 50 read while maxValue is still 1 would be cut
    // to 1.
    m_value = v;
    return;
  }
  Set(v, false);
}

float Slider::normalizedValue() const {
  // Nearly equal limits would make the fraction a division by almost zero, so the slider counts as
  // being at its start.
  if (std::fabs(maxValue - minValue) < 1e-6f) return 0;
  return InverseLerp(minValue, maxValue, m_value);
}

void Slider::SetNormalizedValue(float v) { SetValue(Lerp(minValue, maxValue, Clamp01(v))); }

void Slider::Set(float v, bool notify) {
  // Ordering the limits lets a slider with minValue 10 and maxValue 0 still clamp to the range 0
  // to 10.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  float nv = Clamp(v, lo, hi);
  if (wholeNumbers) nv = std::round(nv);
  // Compared after rounding, so with wholeNumbers a drag from 3.2 to 3.4 stays at 3 and notifies
  // nobody.
  bool changed = nv != m_value;
  m_value = nv;
  // Runs even when the value is unchanged, because the limits or direction may have changed. It
  // comes before the event, so listeners find the value and the anchors already up to date.
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(nv);
}

void Slider::UpdateVisuals() {
  const int axis = AxisOf(direction);
  const bool rev = Reversed(direction);
  const float n = normalizedValue();
  if (RectTransform* f = fillRect.Get()) {
    Vec2 amin = f->anchorMin(), amax = f->anchorMax();
    // At a fraction of 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed. The anchors of the
    // other axis are kept.
    Put(amin, axis, rev ? 1 - n : 0);
    Put(amax, axis, rev ? 1 : n);
    f->SetAnchors(amin, amax);
  }
  if (RectTransform* h = handleRect.Get()) {
    Vec2 amin = h->anchorMin(), amax = h->anchorMax();
    // Both anchors get the same point, 0.3 or 0.7 reversed, so the handle is moved along the axis
    // and not stretched.
    Put(amin, axis, rev ? 1 - n : n);
    Put(amax, axis, rev ? 1 - n : n);
    h->SetAnchors(amin, amax);
  }
}

void Slider::UpdateDrag(const PointerEventData& e) {
  RectTransform* track = nullptr;
  if (RectTransform* h = handleRect.Get()) track = h->parentRect();
  if (!track)
    if (RectTransform* f = fillRect.Get()) track = f->parentRect();
  if (!track) track = RectTransform::Of(gameObject());
  if (!track) return;
  Canvas* c = track->canvas();
  Vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(track, e.position, c ? c->eventCamera() : nullptr, local))
    return;
  Rect r = track->rect();
  const int axis = AxisOf(direction);
  float size = Get(r.size(), axis);
  if (size <= 0) return;
  // With a track starting at -100 and 200 long, a pointer at 60 and an offset of 10 give (50 +
  // 100) / 200 = 0.75, or 0.25 when reversed. Positions beyond the ends are held at 0 or 1.
  float t = Clamp01((Get(local - m_offset, axis) - Get(Vec2{r.x, r.y}, axis)) / size);
  SetNormalizedValue(Reversed(direction) ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (e.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
  // Clears the offset of an earlier handle press, so a press on the bare track brings the handle's
  // point right under the pointer.
  m_offset = {};
  RectTransform* h = handleRect.Get();
  Canvas* c = h ? h->canvas() : nullptr;
  const Camera* cam = c ? c->eventCamera() : nullptr;
  if (h && RectTransformUtility::RectangleContainsScreenPoint(h, e.pressPosition, cam)) {
    // A press on the handle keeps the handle where it is under the finger.
    Vec2 inHandle;
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(h, e.pressPosition, cam, inHandle))
      m_offset = inHandle - h->rect().center();
    // Leaves the value alone on the press itself; the stored offset takes effect in the drags that
    // follow.
    return;
  }
  UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
  UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

}  // namespace engine
