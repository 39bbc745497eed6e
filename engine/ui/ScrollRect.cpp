/*
 * Scrolls a content rectangle behind a view by changing its anchored position, driven by drags, by
 * normalized positions set from code, and by spring or inertia between frames. UpdateBounds
 * measures both rectangles in the view's space, and the other steps work on that result. Drags and
 * LateUpdate ask CalculateOffset how far a planned move would pull the content off an edge, then
 * correct or soften it. LateUpdate gathers velocity during a drag, spends it after release, and
 * raises onValueChanged when the bounds or position differ from those it recorded last.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

GAPCAR_REFLECT(engine::ScrollRect, engine::Behaviour) {
  t.Field("content", &ScrollRect::content);
  t.Field("viewport", &ScrollRect::viewport);
  t.Field("horizontal", &ScrollRect::horizontal);
  t.Field("vertical", &ScrollRect::vertical);
  t.Field("movementType", &ScrollRect::movementType);
  t.Field("elasticity", &ScrollRect::elasticity);
  t.Field("inertia", &ScrollRect::inertia);
  t.Field("decelerationRate", &ScrollRect::decelerationRate);
  t.Field("onValueChanged", &ScrollRect::onValueChanged);
  t.Property<float>("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition,
                    &ScrollRect::SetHorizontalNormalizedPosition);
  t.Property<float>("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition,
                    &ScrollRect::SetVerticalNormalizedPosition);
}

namespace {

// Axis 0 is x and 1 is y throughout, which lets one loop body serve both directions.
float Get(Vec2 v, int a) { return a == 0 ? v.x : v.y; }
float& At(Vec2& v, int a) { return a == 0 ? v.x : v.y; }
float MinOf(const Rect& r, int a) { return a == 0 ? r.x : r.y; }
float MaxOf(const Rect& r, int a) { return a == 0 ? r.xMax() : r.yMax(); }
float SizeOf(const Rect& r, int a) { return a == 0 ? r.width : r.height; }

/// How far content dragged past an end moves: less and less the further it goes.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  // The result approaches viewSize but does not reach it: 100 past the end of a 400 view moves the
  // content about 48.
  return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

/// A critically damped spring towards `target` (the game-programming-gems smoothing everyone uses).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  // A rational approximation of exp(-x), which stays stable for long frames.
  float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  target = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // If the step passed the target, it lands exactly on it and the velocity becomes zero, so the
  // spring does not swing back.
  if ((originalTo - current > 0) == (out > originalTo)) {
    out = originalTo;
    velocity = dt > 0 ? (out - originalTo) / dt : 0;
  }
  return out;
}

bool UnderHiddenCanvas(const RectTransform* rt) {
  for (; rt; rt = rt->parentRect())
    if (rt->hiddenByOwnCanvas()) return true;
  return false;
}

// The tolerance keeps rounding noise in bounds measured again from counting as a change.
bool Near(float a, float b) { return std::fabs(a - b) < 1e-3f; }
bool SameRect(const Rect& a, const Rect& b) {
  return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.width, b.width) && Near(a.height, b.height);
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.Get()) return v;
  return RectTransform::Of(gameObject());
}

bool ScrollRect::BoundsInputs::operator==(const BoundsInputs& o) const {
  // Matrices are compared bit by bit; a difference without meaning, such as -0 against 0, costs
  // just one more measurement.
  return view == o.view && content == o.content && viewRect == o.viewRect && contentRect == o.contentRect &&
         std::memcmp(viewToWorld.m, o.viewToWorld.m, sizeof viewToWorld.m) == 0 &&
         std::memcmp(contentToWorld.m, o.contentToWorld.m, sizeof contentToWorld.m) == 0;
}

ScrollRect::BoundsInputs ScrollRect::CurrentBoundsInputs() const {
  BoundsInputs in;
  in.view = viewRect();
  in.content = content.Get();
  if (in.view) {
    in.viewRect = in.view->rect();
    in.viewToWorld = in.view->transform()->localToWorldMatrix();
  }
  if (in.content) {
    in.contentRect = in.content->rect();
    in.contentToWorld = in.content->transform()->localToWorldMatrix();
  }
  return in;
}

void ScrollRect::UpdateBounds() const {
  // Stays false on the early returns below, so LateUpdate measures again instead of reusing a
  // partial result.
  m_boundsKnown = false;
  RectTransform* view = viewRect();
  RectTransform* c = content.Get();
  if (!view) return;
  m_viewBounds = view->rect();
  if (!c) {
    m_contentBounds = m_viewBounds;
    return;
  }
  Vec3 w[4];
  c->GetWorldCorners(w);
  const Transform* vt = view->transform();
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  for (const Vec3& p : w) {
    // All four corners are needed, because rotation can make any of them the extreme one in the
    // view's space.
    Vec3 l = vt->InverseTransformPoint(p);
    x0 = std::min(x0, l.x);
    y0 = std::min(y0, l.y);
    x1 = std::max(x1, l.x);
    y1 = std::max(y1, l.y);
  }
  Rect b = Rect::MinMax(x0, y0, x1, y1);
  // Content smaller than the view is treated as view-sized, placed by its pivot.
  Vec2 piv = c->pivot();
  if (b.width < m_viewBounds.width) {
    float excess = m_viewBounds.width - b.width;
    b.x -= excess * piv.x;
    b.width = m_viewBounds.width;
  }
  // With pivot y at 1 the whole excess goes below, so short content rests against the top of the
  // view; at 0.5 it is split evenly.
  if (b.height < m_viewBounds.height) {
    float excess = m_viewBounds.height - b.height;
    b.y -= excess * piv.y;
    b.height = m_viewBounds.height;
  }
  m_contentBounds = b;
  // Taken after the corners placed the chain, as the next frame's check reads it.
  m_boundsFrom = CurrentBoundsInputs();
  m_boundsKnown = true;
}

// Returns the correction that closes a gap after moving by delta. With a view of 0..400 and
// content of 0..1000, a delta of 50 leaves the low edge at 50 and gives -50, while -650 leaves the
// high edge at 350 and gives 50. UpdateBounds has made the content at least as large as the view,
// so a real gap opens at one end only.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset{};
  if (movementType == MovementType::Unrestricted) return offset;
  for (int a = 0; a < 2; ++a) {
    if ((a == 0 && !horizontal) || (a == 1 && !vertical)) continue;
    float mn = MinOf(m_contentBounds, a) + Get(delta, a), mx = MaxOf(m_contentBounds, a) + Get(delta, a);
    float maxOffset = MaxOf(m_viewBounds, a) - mx;
    float minOffset = MinOf(m_viewBounds, a) - mn;
    if (minOffset < -0.001f) At(offset, a) = minOffset;
    else if (maxOffset > 0.001f) At(offset, a) = maxOffset;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
  RectTransform* c = content.Get();
  if (!c) return;
  Vec2 cur = c->anchoredPosition();
  if (!horizontal) p.x = cur.x;
  if (!vertical) p.y = cur.y;
  if (!(p == cur)) {
    c->SetAnchoredPosition(p);
    // The bounds describe the old position until measured again, and callers go on to compare
    // them.
    UpdateBounds();
  }
}

float ScrollRect::Normalized(int a) const {
  // Pending layout could still change the content's size, so it is settled before measuring.
  if (RectTransform* c = content.Get()) LayoutUtility::ForceRebuildLayoutImmediate(c);
  UpdateBounds();
  float hidden = SizeOf(m_contentBounds, a) - SizeOf(m_viewBounds, a);
  if (hidden <= 0.001f) return MinOf(m_viewBounds, a) > MinOf(m_contentBounds, a) + 0.001f ? 1.0f : 0.0f;
  // A view of 0..400 over content of -150..850 hides 600 units, 150 of them before the view,
  // giving 0.25.
  return (MinOf(m_viewBounds, a) - MinOf(m_contentBounds, a)) / hidden;
}

// The inverse of Normalized: 0.25 with 600 units hidden wants the content's low edge 150 before
// the view's. Values outside 0..1 are not clamped here.
void ScrollRect::SetNormalized(float v, int a) {
  RectTransform* c = content.Get();
  if (!c) return;
  LayoutUtility::ForceRebuildLayoutImmediate(c);
  UpdateBounds();
  float hidden = SizeOf(m_contentBounds, a) - SizeOf(m_viewBounds, a);
  float wantMin = MinOf(m_viewBounds, a) - v * hidden;
  float shift = wantMin - MinOf(m_contentBounds, a);
  if (std::fabs(shift) <= 0.01f) return;
  Vec2 p = c->anchoredPosition();
  At(p, a) += shift;
  c->SetAnchoredPosition(p);
  // Left-over speed would carry the content away from the position just set.
  At(m_velocity, a) = 0;
  UpdateBounds();
}

float ScrollRect::horizontalNormalizedPosition() const { return Normalized(0); }
float ScrollRect::verticalNormalizedPosition() const { return Normalized(1); }
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }
void ScrollRect::SetNormalizedPosition(Vec2 v) {
  SetNormalized(v.x, 0);
  SetNormalized(v.y, 1);
}

void ScrollRect::OnEnable() {
  if (!RectTransform::Of(gameObject())) gameObject()->AddComponent<RectTransform>();
  // Makes the next LateUpdate only record its starting values, without raising onValueChanged.
  m_hasPrev = false;
}

void ScrollRect::OnDisable() {
  m_dragging = false;
  m_velocity = {};
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  // Stops coasting content before a drag has begun.
  m_velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left || !IsActiveAndEnabled() || !content) return;
  UpdateBounds();
  RectTransform* view = viewRect();
  Canvas* cv = view->canvas();
  // The conversion leaves this untouched when it fails, so the start is then zero.
  m_pointerStart = {};
  // From where the finger went down, so the content stays under it (the drag threshold is not lost).
  RectTransformUtility::ScreenPointToLocalPointInRectangle(view, e.pressPosition, cv ? cv->eventCamera() : nullptr,
                                                           m_pointerStart);
  m_contentStart = content->anchoredPosition();
  m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!m_dragging || e.button != PointerButton::Left || !IsActiveAndEnabled() || !content) return;
  RectTransform* view = viewRect();
  Canvas* cv = view->canvas();
  Vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(view, e.position, cv ? cv->eventCamera() : nullptr, local))
    return;
  UpdateBounds();
  // Counted from the start of the drag instead of adding up steps, so a pointer coming back from
  // beyond an edge brings the content back with it.
  Vec2 pos = m_contentStart + (local - m_pointerStart);
  // The bounds were measured at the current position, so the offset is asked for the difference
  // from there.
  Vec2 offset = CalculateOffset(pos - content->anchoredPosition());
  pos += offset;
  if (movementType == MovementType::Elastic) {
    // pos now sits on the edge and the softened overshoot is added back: 100 too far in a 400 view
    // gives offset -100, and the content ends about 48 past the edge.
    if (offset.x != 0) pos.x -= RubberDelta(offset.x, m_viewBounds.width);
    if (offset.y != 0) pos.y -= RubberDelta(offset.y, m_viewBounds.height);
  }
  SetContentAnchoredPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  // The velocity is kept, which lets LateUpdate carry the content on after release.
  m_dragging = false;
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.Get();
  if (!c) return;
  // Under a switched-off canvas nothing of it is seen or touched; the pass that follows the canvas coming on lays
  // the content out.
  if (!UnderHiddenCanvas(c)) LayoutUtility::ForceRebuildLayoutImmediate(c);
  // Measuring goes through the layout chain, so it is skipped while neither rectangle nor its
  // world matrix has changed.
  if (!m_boundsKnown || !(CurrentBoundsInputs() == m_boundsFrom)) UpdateBounds();
  // Unscaled time keeps scrolling alive while game time is slowed or stopped.
  float dt = Time::unscaledDeltaTime();
  Vec2 offset = CalculateOffset({});
  if (dt > 0) {
    if (!m_dragging && (offset.x != 0 || offset.y != 0 || m_velocity.x != 0 || m_velocity.y != 0)) {
      Vec2 pos = c->anchoredPosition();
      for (int a = 0; a < 2; ++a) {
        if (movementType == MovementType::Elastic && Get(offset, a) != 0) {
          float speed = Get(m_velocity, a);
          // The offset leads to the violated edge, so position plus offset is where the spring
          // comes to rest.
          At(pos, a) = SmoothDamp(Get(pos, a), Get(pos, a) + Get(offset, a), speed, elasticity, dt);
          if (std::fabs(speed) < 1) speed = 0;
          At(m_velocity, a) = speed;
        } else if (inertia) {
          // The rate is the share of speed left after one second: 0.25 over half a second halves
          // it.
          At(m_velocity, a) *= std::pow(decelerationRate, dt);
          if (std::fabs(Get(m_velocity, a)) < 1) At(m_velocity, a) = 0;
          At(pos, a) += Get(m_velocity, a) * dt;
        } else {
          At(m_velocity, a) = 0;
        }
      }
      if (movementType == MovementType::Clamped) {
        // Inertia may have pushed pos past an edge, so the whole planned move is checked once more
        // and pulled back.
        Vec2 o = CalculateOffset(pos - c->anchoredPosition());
        pos += o;
      }
      SetContentAnchoredPosition(pos);
    }
    if (m_dragging && inertia) {
      Vec2 v = (c->anchoredPosition() - m_prevPosition) / dt;
      // Blends towards the latest speed so one uneven frame does not decide the throw; a frame of
      // 0.1 seconds or longer replaces it outright.
      m_velocity = m_velocity + (v - m_velocity) * std::min(1.0f, dt * 10);
    }
  }
  Vec2 now = c->anchoredPosition();
  if (!m_hasPrev || !SameRect(m_viewBounds, m_prevViewBounds) || !SameRect(m_contentBounds, m_prevContentBounds) ||
      !(now == m_prevPosition)) {
    bool first = !m_hasPrev;
    m_prevViewBounds = m_viewBounds;
    m_prevContentBounds = m_contentBounds;
    m_prevPosition = now;
    m_hasPrev = true;
    // Runs after the new values are stored, so content moved by a listener is noticed as a change
    // in the next frame.
    if (!first) onValueChanged.Invoke(normalizedPosition());
  }
}

}  // namespace engine
