/*
 * Turns anchors, pivot, size and anchored position into a transform's local x and y, and reads
 * them back when something else moved the transform. PlaceIn writes the position and records it
 * with the reference point it used; a later difference between that record and the live local
 * position counts as an outside move. SyncChain places rectangles from the topmost down, because
 * each one is laid out against its parent. Setters store their value and run the chain only once a
 * first placement exists. The utility functions at the end map screen points onto a rectangle's
 * plane, after bringing its placement up to date.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UILayout.h"

namespace engine {

namespace {
// Takes over a move of the transform made by someone else, so setters start from what is on screen.
void Absorb(const Transform* t, bool writtenValid, Vec3 written, Vec2 lastRef, Vec2& anchored) {
  if (!writtenValid) return;
  Vec3 lp = t->localPosition();
  // The old reference point turns the moved position back into an offset: with reference 100,
  // written 110 and a live x of 130, the anchored x becomes 30.
  if (lp.x != written.x || lp.y != written.y) anchored = {lp.x - lastRef.x, lp.y - lastRef.y};
}
}  // namespace

// Loading goes through the setters, so a given anchoredPosition marks itself as known and the
// first placement uses it instead of deriving one from the transform.
GAPCAR_REFLECT(engine::RectTransform, engine::Component) {
  t.Property<Vec2>("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin);
  t.Property<Vec2>("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax);
  t.Property<Vec2>("pivot", &RectTransform::pivot, &RectTransform::SetPivot);
  t.Property<Vec2>("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
  t.Property<Vec2>("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition);
  t.DisallowMultiple();
}

RectTransform* RectTransform::Of(const GameObject* go) {
  if (!go) return nullptr;
  // Every RectTransform is made through the type registry (AddComponent or content) and none derives from it, so
  // its reflected type tells it apart with one compare instead of a dynamic_cast per component.
  static const TypeInfo* const kType = TypeRegistry::Get().Of<RectTransform>();
  // The lookup runs once, so if the type was not registered by then, this slower search serves the
  // later calls too.
  if (!kType) {
    for (const auto& c : go->components())
      if (auto* r = dynamic_cast<RectTransform*>(c.get())) return r;
    return nullptr;
  }
  for (const auto& c : go->components())
    if (c->GetTypeInfo() == kType) return static_cast<RectTransform*>(c.get());
  return nullptr;
}

Canvas* RectTransform::drivingCanvas() const { return parts().canvas; }

// A world-space canvas, or one that is not a root, is placed by its anchors like a plain element.
bool RectTransform::CanvasIsDrivenRoot() const {
  Canvas* c = drivingCanvas();
  return c && c->renderMode != RenderMode::WorldSpace && c->isRootCanvas();
}

bool RectTransform::hiddenByOwnCanvas() const {
  Canvas* c = parts().canvas;
  return c && !c->enabled();
}

namespace {
// A read that lays out a hidden subtree must not start another one from inside that layout.
bool g_readLayoutRunning = false;
}  // namespace

void RectTransform::SyncForRead() const {
  if (EventSystem* es = EventSystem::current()) es->LayoutIfPending();
  const RectTransform* hiddenTop = nullptr;
  // The walk goes on to the root and keeps the last match, so the layout starts at the topmost
  // switched-off canvas.
  for (const RectTransform* r = this; r; r = r->parentRect())
    if (r->hiddenByOwnCanvas()) hiddenTop = r;
  if (hiddenTop && !g_readLayoutRunning) {
    g_readLayoutRunning = true;
    hiddenTop->SyncChain();
    RectTransform* p = hiddenTop->parentRect();
    ui_detail::LayoutTree(const_cast<RectTransform*>(hiddenTop), p ? p->rect() : Rect{});
    g_readLayoutRunning = false;
  }
  // Runs even when the guard above held the layout back, so a nested read still gets a current
  // chain of parents.
  SyncChain();
}

void RectTransform::SetLayoutValues(Vec2 anchorMin, Vec2 anchorMax, Vec2 sizeDelta, Vec2 anchored) {
  Absorb(transform(), m_writtenValid, m_written, m_lastRef, m_anchored);
  m_anchorMin = anchorMin;
  m_anchorMax = anchorMax;
  m_sizeDelta = sizeDelta;
  m_anchored = anchored;
  m_anchoredKnown = true;
  // Recording the live position as the written one stops the next PlaceIn from seeing an outside
  // move and replacing the anchored position just given.
  if (m_writtenValid) m_written = transform()->localPosition();
}

// Sorts the components into slots in one pass. Each fills at most one slot, and a second one of a
// kind finds its slot taken and is tried against the later kinds. The count and last handle stored
// at the end are what parts() compares before it trusts the cache.
const RectTransform::Parts& RectTransform::RefreshParts() const {
  const auto& comps = gameObject()->components();
  Handle last = comps.empty() ? Handle{} : comps.back()->GetHandle();
  Parts p;
  for (const auto& up : comps) {
    Component* c = up.get();
    if (!p.graphic) if (auto* g = dynamic_cast<Graphic*>(c)) { p.graphic = g; continue; }
    if (!p.layoutGroup) if (auto* g = dynamic_cast<LayoutGroup*>(c)) { p.layoutGroup = g; continue; }
    if (!p.fitter) if (auto* f = dynamic_cast<ContentSizeFitter*>(c)) { p.fitter = f; continue; }
    if (!p.layoutElement) if (auto* e = dynamic_cast<LayoutElement*>(c)) { p.layoutElement = e; continue; }
    if (!p.canvasGroup) if (auto* g = dynamic_cast<CanvasGroup*>(c)) { p.canvasGroup = g; continue; }
    if (!p.rectMask) if (auto* m = dynamic_cast<RectMask2D*>(c)) { p.rectMask = m; continue; }
    if (!p.mask) if (auto* m = dynamic_cast<Mask*>(c)) { p.mask = m; continue; }
    if (!p.canvas) if (auto* k = dynamic_cast<Canvas*>(c)) { p.canvas = k; continue; }
  }
  m_parts = p;
  m_partsCount = comps.size();
  m_partsLast = last;
  return m_parts;
}

const std::vector<RectTransform*>& RectTransform::childRects() const {
  const auto& kids = transform()->children();
  // Children without a RectTransform make the cached list shorter than the child list, so only a
  // longer one proves it stale without the flag.
  if (!m_childRectsDirty && m_childRects.size() <= kids.size()) return m_childRects;
  m_childRects.clear();
  for (Transform* t : kids)
    if (RectTransform* r = Of(t->gameObject())) m_childRects.push_back(r);
  m_childRectsDirty = false;
  return m_childRects;
}

void RectTransform::OnTransformChildrenChanged() { m_childRectsDirty = true; }

void RectTransform::OnDestroy() {
  // The parent's cache holds raw pointers, so it must be rebuilt before it is used again.
  if (RectTransform* p = parentRect()) p->m_childRectsDirty = true;
}

void RectTransform::Awake() {
  // Adding this component to an existing child leaves the parent's list of children as it was, so
  // the cache has to be marked here.
  if (RectTransform* p = parentRect()) p->m_childRectsDirty = true;
  // UI lives on the "UI" layer, which is how game code tells UI hits from world hits.
  if (gameObject()->layer() == 0) {
    if (Engine* e = Engine::Current()) {
      int ui = e->project().NameToLayer("UI");
      if (ui >= 0) gameObject()->SetLayer(ui);
    }
  }
  SyncChain();
}

void RectTransform::OnTransformParentChanged() {
  if (RectTransform* p = parentRect()) p->m_childRectsDirty = true;
  // The transform kept its world or local placement; the anchored position is read from it again.
  if (m_writtenValid) {
    // With both flags clear, the next PlaceIn subtracts the new parent's reference point from the
    // local position. A rectangle not placed yet skips this and keeps an anchored position it was
    // given.
    m_anchoredKnown = false;
    m_writtenValid = false;
  }
}

RectTransform* RectTransform::parentRect() const {
  Transform* p = transform()->parent();
  return p ? Of(p->gameObject()) : nullptr;
}

Canvas* RectTransform::canvas() const {
  for (const RectTransform* r = this; r; r = r->parentRect()) {
    if (Canvas* c = r->parts().canvas; c && c->IsActiveAndEnabled()) return c;
  }
  return nullptr;
}

// The pivot picks a point between the two anchors, which are fractions of the parent. For a parent
// from x -400 with width 800, anchors 0.25 and 0.75 and pivot 0, the result is -400 + 800 * 0.25 =
// -200.
Vec2 RectTransform::AnchorReference(const Rect& pr) const {
  float ax = m_anchorMin.x + (m_anchorMax.x - m_anchorMin.x) * m_pivot.x;
  float ay = m_anchorMin.y + (m_anchorMax.y - m_anchorMin.y) * m_pivot.y;
  return {pr.x + pr.width * ax, pr.y + pr.height * ay};
}

// With a parent 800 wide, anchors 0.25 and 0.75 and a sizeDelta of -20, the width is 400 - 20 =
// 380.
Vec2 RectTransform::SizeIn(const Rect& pr) const {
  return {pr.width * (m_anchorMax.x - m_anchorMin.x) + m_sizeDelta.x,
          pr.height * (m_anchorMax.y - m_anchorMin.y) + m_sizeDelta.y};
}

// Computed afresh from the parents on each call, without touching a transform. A driven root takes
// its size from the canvas and ignores its anchors and sizeDelta, but its pivot still shifts the
// origin.
Rect RectTransform::rect() const {
  Vec2 size;
  if (isDrivenRoot()) {
    size = drivingCanvas()->canvasSize();
  } else {
    RectTransform* p = parentRect();
    size = SizeIn(p ? p->rect() : Rect{});
  }
  return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

// Converts an outside move as Absorb does but stores nothing; the next setter or placement takes
// it over.
Vec2 RectTransform::anchoredPosition() const {
  if (m_writtenValid) {
    Vec3 lp = transform()->localPosition();
    if (lp.x != m_written.x || lp.y != m_written.y) return {lp.x - m_lastRef.x, lp.y - m_lastRef.y};
  }
  return m_anchored;
}


void RectTransform::SyncTo(const Rect& parentRect) {
  if (!isDrivenRoot()) PlaceIn(parentRect);
}

void RectTransform::PlaceIn(const Rect& parentRect) {
  Transform* t = transform();
  Vec2 ref = AnchorReference(parentRect);
  Vec3 lp = t->localPosition();
  if (m_writtenValid) {
    // The move is measured against the previous reference, since the parent may have changed size
    // meanwhile. With old reference 100, written 110, a live x of 130 and new reference 200, the
    // offset is 30 and the element lands at 230.
    if (lp.x != m_written.x || lp.y != m_written.y) m_anchored = {lp.x - m_lastRef.x, lp.y - m_lastRef.y};
  } else if (!m_anchoredKnown) {
    m_anchored = {lp.x - ref.x, lp.y - ref.y};
  }
  m_anchoredKnown = true;
  Vec3 want{ref.x + m_anchored.x, ref.y + m_anchored.y, lp.z};
  // An unchanged position is not written again; z is passed through as it was.
  if (want.x != lp.x || want.y != lp.y) t->SetLocalPosition(want);
  m_written = want;
  m_lastRef = ref;
  m_writtenValid = true;
}

void RectTransform::SyncChain() const {
  RectTransform* chain[64];
  int n = 0;
  for (RectTransform* r = const_cast<RectTransform*>(this); r && n < 64; r = r->parentRect()) chain[n++] = r;
  RectTransform* top = chain[n - 1];
  if (top->isDrivenRoot()) top->drivingCanvas()->UpdateRoot();
  else top->SyncTo(Rect{});
  // chain[0] is this element and the last entry the topmost, so counting down places each parent
  // before its child.
  for (int i = n - 2; i >= 0; --i) chain[i]->SyncTo(chain[i + 1]->rect());
}

void RectTransform::SetAnchorMin(Vec2 v) {
  Absorb(transform(), m_writtenValid, m_written, m_lastRef, m_anchored);
  m_anchorMin = v;
  if (m_writtenValid) SyncChain();
}

void RectTransform::SetAnchorMax(Vec2 v) {
  Absorb(transform(), m_writtenValid, m_written, m_lastRef, m_anchored);
  m_anchorMax = v;
  if (m_writtenValid) SyncChain();
}

// The anchored position stays, so the rectangle shifts around it: with both anchors at one point
// and a width of 100, going from pivot 0 to 0.5 moves the left edge 50 to the left.
void RectTransform::SetPivot(Vec2 v) {
  Absorb(transform(), m_writtenValid, m_written, m_lastRef, m_anchored);
  m_pivot = v;
  if (m_writtenValid) SyncChain();
}

void RectTransform::SetSizeDelta(Vec2 v) {
  Absorb(transform(), m_writtenValid, m_written, m_lastRef, m_anchored);
  m_sizeDelta = v;
  if (m_writtenValid) SyncChain();
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
  m_anchored = p;
  m_anchoredKnown = true;
  if (m_writtenValid) {
    // The transform no longer holds what was written, whatever moved it: the new anchored position wins.
    m_written = transform()->localPosition();
    SyncChain();
  }
}

// With anchored x 10, sizeDelta 100 and pivot 0.5, offsetMin is -40 and offsetMax is 60.
Vec2 RectTransform::offsetMin() const {
  Vec2 a = anchoredPosition();
  return {a.x - m_sizeDelta.x * m_pivot.x, a.y - m_sizeDelta.y * m_pivot.y};
}

Vec2 RectTransform::offsetMax() const {
  Vec2 a = anchoredPosition();
  return {a.x + m_sizeDelta.x * (1 - m_pivot.x), a.y + m_sizeDelta.y * (1 - m_pivot.y)};
}

// Moves the lower-left corner and holds the upper-right one. From offsets -40 and 60, setting -20
// gives off 20, sizeDelta 80 and anchored x 20, so offsetMax is still 20 + 40 = 60. The size is
// written directly, so the one call at the end places both changes.
void RectTransform::SetOffsetMin(Vec2 v) {
  Vec2 cur = offsetMin();
  Vec2 off = v - cur;
  Vec2 a = anchoredPosition();
  m_sizeDelta = m_sizeDelta - off;
  SetAnchoredPosition({a.x + off.x * (1 - m_pivot.x), a.y + off.y * (1 - m_pivot.y)});
}

void RectTransform::SetOffsetMax(Vec2 v) {
  Vec2 cur = offsetMax();
  Vec2 off = v - cur;
  Vec2 a = anchoredPosition();
  m_sizeDelta = m_sizeDelta + off;
  SetAnchoredPosition({a.x + off.x * m_pivot.x, a.y + off.y * m_pivot.y});
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  RectTransform* p = parentRect();
  Vec2 ps = p ? p->rect().size() : Vec2{};
  Vec2 sd = m_sizeDelta;
  if (axis == Axis::Horizontal) sd.x = size - ps.x * (m_anchorMax.x - m_anchorMin.x);
  else sd.y = size - ps.y * (m_anchorMax.y - m_anchorMin.y);
  SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  const bool vertical = edge == Edge::Top || edge == Edge::Bottom;
  const bool end = edge == Edge::Top || edge == Edge::Right;
  const float a = end ? 1.0f : 0.0f;
  Vec2 anchored = anchoredPosition();
  if (vertical) {
    m_anchorMin.y = m_anchorMax.y = a;
    m_sizeDelta.y = size;
    // Offsets from a top or right edge are negative because they run inward: inset 10, size 50 and
    // pivot 0.5 give -10 - 25 = -35.
    anchored.y = end ? -inset - size * (1 - m_pivot.y) : inset + size * m_pivot.y;
  } else {
    m_anchorMin.x = m_anchorMax.x = a;
    m_sizeDelta.x = size;
    anchored.x = end ? -inset - size * (1 - m_pivot.x) : inset + size * m_pivot.x;
  }
  SetAnchoredPosition(anchored);
}

void RectTransform::GetLocalCorners(Vec3 out[4]) const {
  Rect r = rect();
  out[0] = {r.x, r.y, 0};
  out[1] = {r.x, r.yMax(), 0};
  out[2] = {r.xMax(), r.yMax(), 0};
  out[3] = {r.xMax(), r.y, 0};
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
  // Must come before the matrix is read, which would otherwise still hold the last placement.
  SyncForRead();
  GetLocalCorners(out);
  const Mat4& m = transform()->localToWorldMatrix();
  for (int i = 0; i < 4; ++i) out[i] = m.MultiplyPoint3x4(out[i]);
}

// RectTransformUtility

Vec2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vec3 world) {
  if (!camera) return {world.x, world.y};
  Vec3 s = camera->WorldToScreenPoint(world);
  return {s.x, s.y};
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vec2 screen,
                                                              const Camera* camera, Vec3& world) {
  if (!rect) return false;
  rect->SyncForRead();
  const Transform* t = rect->transform();
  // Without a camera the ray starts 1000 units in front of the rectangle and runs straight forward
  // through the screen point.
  Ray ray = camera ? camera->ScreenPointToRay({screen.x, screen.y, 0})
                   : Ray(Vec3{screen.x, screen.y, t->position().z - 1000.0f}, Vec3::Forward());
  Plane plane(t->rotation() * Vec3::Back(), t->position());
  float enter = 0;
  float denom = Dot(plane.normal, ray.direction);
  if (std::fabs(denom) < 1e-6f) return false;
  // Solves the plane equation for the distance along the ray; a negative result means the plane
  // lies behind the ray's start.
  enter = -(Dot(plane.normal, ray.origin) + plane.distance) / denom;
  if (enter < 0) return false;
  world = ray.GetPoint(enter);
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screen,
                                                              const Camera* camera, Vec2& local) {
  Vec3 w;
  if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, w)) return false;
  Vec3 l = rect->transform()->InverseTransformPoint(w);
  local = {l.x, l.y};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screen, const Camera* camera) {
  Vec2 l;
  if (!ScreenPointToLocalPointInRectangle(rect, screen, camera, l)) return false;
  Rect r = rect->rect();
  // Edges count as inside, so a point on a border shared by two rectangles is in both.
  return l.x >= r.x && l.x <= r.xMax() && l.y >= r.y && l.y <= r.yMax();
}

}  // namespace engine
