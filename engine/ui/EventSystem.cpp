/*
 * Lays out and draws the enabled canvases and turns touches or the mouse into pointer events.
 * Canvases and selectables register in slot lists; each drawing or hit test sorts the canvases
 * afresh and walks their trees with one shared walker, so what is hit matches what is seen. The
 * input phase runs layout, then selectable states, then the pointer; the render phase lays out
 * again and draws. One pointer is followed at a time, and its state lives in m_data from Press
 * through Move to Release.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UILayout.h"

#ifdef GAPCAR_UI_HAS_PHYSICS
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#endif

namespace engine {

GAPCAR_REGISTER_SYSTEM(EventSystem);

namespace {

/// Components registered by slot, held weakly (an object torn down without OnDisable reads empty).
template <class T>
class SlotList {
 public:
  // The component stores its own index in uiSlot, with -1 for not listed; this makes a second Add
  // harmless and Remove free of any search.
  void Add(T* t) {
    if (t->uiSlot >= 0) return;
    t->uiSlot = int(items.size());
    items.push_back(t);
  }
  void Remove(T* t) {
    int s = t->uiSlot;
    if (s < 0 || s >= int(items.size())) return;
    // The last item fills the gap, so list order is not kept: removing A from A, B, C leaves C, B.
    // If t is itself the last item, the line below writes its slot back, which is why uiSlot is
    // cleared at the end.
    items[size_t(s)] = items.back();
    if (T* moved = items[size_t(s)].Get()) moved->uiSlot = s;
    items.pop_back();
    t->uiSlot = -1;
  }
  std::vector<Ref<T>> items;
};

// The last engine asked for and its event system, kept as a pair by EventSystem::current().
Engine* g_cachedEngine = nullptr;
EventSystem* g_cachedSystem = nullptr;

// Measured from one press to the next in unscaled time, so pausing the game does not affect it.
constexpr float kDoubleTapSeconds = 0.3f;

// Pointer events go to components that declare the handler (marker base) and are enabled.
template <class Marker>
bool HasHandler(const GameObject* go) {
  for (const auto& c : go->components())
    if (dynamic_cast<Marker*>(c.get()) && c->IsActiveAndEnabled()) return true;
  return false;
}

template <class Marker>
GameObject* FindHandler(GameObject* go) {
  // Starts at the object itself and climbs, so the nearest handler gets the event: a touch on a
  // button's label finds the button.
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    if (HasHandler<Marker>(t->gameObject())) return t->gameObject();
  return nullptr;
}

/// Calls `fn` on the object's enabled components that declare the handler, or on all its components with
/// `everyComponent` (for objects that took the event without declaring it). Works on a copy: handlers may add or
/// remove components.
template <class Marker, class Fn>
void Execute(GameObject* go, bool everyComponent, Fn fn) {
  if (!go) return;
  std::vector<Ref<Component>> targets;
  for (const auto& c : go->components())
    if ((everyComponent || dynamic_cast<Marker*>(c.get())) && c->IsActiveAndEnabled()) targets.emplace_back(c.get());
  // Each target is checked again just before its call, as an earlier handler may have destroyed or
  // disabled it.
  for (auto& r : targets)
    if (Component* c = r.Get(); c && c->IsActiveAndEnabled()) fn(c);
}

// The nearest object that holds both, which may be a or b itself; nullptr if either is missing or
// they share no ancestor.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
  if (!a || !b) return nullptr;
  for (Transform* ta = a->transform(); ta; ta = ta->parent())
    for (Transform* tb = b->transform(); tb; tb = tb->parent())
      if (ta == tb) return ta->gameObject();
  return nullptr;
}

bool InQuad(const Vec2 c[4], Vec2 p) {
  // The corners go round the quad; the point is inside when it is on the same side of every edge.
  float sign = 0;
  for (int i = 0; i < 4; ++i) {
    Vec2 a = c[i], b = c[(i + 1) % 4];
    float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    // A point on an edge's line, or an edge of no length, has no side to compare, so the other
    // edges decide and points on the border count as inside.
    if (std::fabs(cross) < 1e-6f) continue;
    // The first clear side sets the reference, so either winding works and mirrored quads need no
    // special case. In a 10 × 10 square from (0,0) through (0,10), the point (3,5) gives -30, -50,
    // -70, -50 and is inside; (12,5) gives -120 and later +20 and is outside.
    if (sign == 0) sign = cross;
    else if ((cross > 0) != (sign > 0)) return false;
  }
  // Every edge degenerate: a graphic scaled to nothing covers no point (it would otherwise catch every touch).
  return sign != 0;
}

// What a node inherits from its ancestors. It is passed by value, so a node's changes reach its
// subtree but not its siblings. The clip has no meaning until clipped is set.
struct WalkState {
  Rect clip;
  bool clipped = false;
  float alpha = 1;
  bool blocks = true;
};

/// Walks a canvas's visible tree in drawing order, handing each graphic (with where it is on the screen) to the
/// visitor, and masks to it as clip pushes and pops.
template <class Visitor>
class CanvasWalk {
 public:
  CanvasWalk(Canvas* canvas, Visitor& v) : m_canvas(canvas), m_v(v) { m_camera = canvas->eventCamera(); }

  void Run() {
    RectTransform* root = RectTransform::Of(m_canvas->gameObject());
    if (!root || !m_canvas->gameObject()->activeInHierarchy()) return;
    WalkState s;
    // A nested canvas drawn on its own still takes the groups and masks above it.
    Rect parentRect{};
    if (RectTransform* p = root->parentRect()) {
      parentRect = p->rect();
      for (RectTransform* r = p; r; r = r->parentRect()) {
        const auto& parts = r->parts();
        if (CanvasGroup* g = parts.canvasGroup; g && g->IsActiveAndEnabled()) {
          // Factors multiply, so two groups at 0.5 leave 0.25.
          s.alpha *= g->alpha;
          s.blocks = s.blocks && g->blocksRaycasts;
          // This group has been applied already; stopping here drops only the ones above it, as
          // Node does when coming from the top.
          if (g->ignoreParentGroups) break;
        }
      }
    }
    Node(root, parentRect, s, true);
  }

 private:
  void MakeContext(RectTransform* rt, const Rect& own, UiDrawContext& ctx) {
    ctx.localToWorld = rt->transform()->localToWorldMatrix();
    ctx.camera = m_camera;
    ctx.rect = own;
    // The corner order matters: 0 to 3 is the rectangle's x edge and 0 to 1 its y edge, which the
    // pixel scale below relies on, and InQuad needs them to go round.
    const Vec2 local[4] = {{own.x, own.y}, {own.x, own.yMax()}, {own.xMax(), own.yMax()}, {own.xMax(), own.y}};
    for (int i = 0; i < 4; ++i) ctx.corners[i] = ctx.ToScreen(local[i]);
    const auto& m = ctx.localToWorld.m;
    if (!m_camera) {
      // A half turn or a mirror has no off-diagonal terms either, but its picture must turn or flip with it.
      ctx.axisAligned = std::fabs(m[0][1]) < 1e-5f && std::fabs(m[1][0]) < 1e-5f && m[0][0] > 0 && m[1][1] > 0;
      // World units are pixels without a camera, so the lengths taken from the matrix are already
      // pixels per unit.
      ctx.pixelScale = {std::sqrt(m[0][0] * m[0][0] + m[0][1] * m[0][1]), std::sqrt(m[1][0] * m[1][0] + m[1][1] * m[1][1])};
    } else {
      ctx.axisAligned = false;
      Vec2 ex = ctx.corners[3] - ctx.corners[0], ey = ctx.corners[1] - ctx.corners[0];
      // Measured from the projected edges: a rectangle 200 units wide that covers 100 pixels gives
      // 0.5. A side of no length gives 1 to avoid dividing by zero.
      ctx.pixelScale = {own.width > 0 ? ex.Length() / own.width : 1, own.height > 0 ? ey.Length() / own.height : 1};
    }
  }

  void Node(RectTransform* rt, const Rect& parentRect, WalkState s, bool isRoot) {
    GameObject* go = rt->gameObject();
    if (!go->activeInHierarchy()) return;
    const RectTransform::Parts& parts = rt->parts();
    if (!isRoot) {
      if (Canvas* c = parts.canvas) {
        // A nested canvas that is switched off hides its whole subtree.
        if (!c->enabled()) return;
        if (c->overrideSorting) return;  // drawn and tested on its own
      }
    }
    if (CanvasGroup* g = parts.canvasGroup; g && g->IsActiveAndEnabled()) {
      // An ignoring group replaces the inherited values instead of combining with them, so its
      // subtree can be opaque and touchable inside a faded, blocked one. The clip is still
      // inherited.
      if (g->ignoreParentGroups) {
        s.alpha = g->alpha;
        s.blocks = g->blocksRaycasts;
      } else {
        s.alpha *= g->alpha;
        s.blocks = s.blocks && g->blocksRaycasts;
      }
    }
    const Rect own = ui_detail::OwnRect(rt, parentRect);
    Graphic* g = parts.graphic;
    if (g && !g->IsActiveAndEnabled()) g = nullptr;
    Mask* mask = parts.mask;
    if (mask && !mask->IsActiveAndEnabled()) mask = nullptr;
    RectMask2D* rmask = parts.rectMask;
    if (rmask && !rmask->IsActiveAndEnabled()) rmask = nullptr;
    const bool clips = mask || rmask;
    UiDrawContext ctx;
    if (g || clips) {
      MakeContext(rt, own, ctx);
      ctx.alpha = s.alpha;
      // The graphic is visited before its own clip is pushed, so a mask does not cut its own
      // picture. With showMaskGraphic off the graphic is neither drawn nor hit, but the mask still
      // clips.
      if (g && (!mask || mask->showMaskGraphic)) m_v.Graphic(g, ctx, s);
    }
    if (clips) {
      // Clips are upright screen rectangles, so a rotated mask clips to its bounding box. Nested
      // masks narrow each other, and the clip pushed is already the intersection of them all.
      Rect b = ctx.ScreenBounds();
      s.clip = s.clipped ? s.clip.Intersect(b) : b;
      s.clipped = true;
      m_v.PushClip(s.clip);
    }
    const auto& kids = rt->childRects();
    for (size_t i = 0; i < kids.size(); ++i)
      if (kids[i]->gameObject()->activeInHierarchy()) Node(kids[i], own, s, false);
    // Balances the push above; the early returns in this method all come before it, so the
    // visitor's clip stack stays even.
    if (clips) m_v.PopClip();
  }

  Canvas* m_canvas;
  Visitor& m_v;
  const Camera* m_camera = nullptr;
};

// Draws the graphics whose bounds touch the screen and the current clip, and counts them; those
// outside are skipped without a draw call.
struct DrawVisitor {
  int drawn = 0;
  Rect screen;
  void Graphic(engine::Graphic* g, const UiDrawContext& ctx, const WalkState& s) {
    Rect b = ctx.ScreenBounds();
    if (!b.Overlaps(screen)) return;
    if (s.clipped && !b.Overlaps(s.clip)) return;
    g->Draw(ctx);
    ++drawn;
  }
  void PushClip(const Rect& r) { Draw2D::PushClip(r); }
  void PopClip() { Draw2D::PopClip(); }
};

struct HitVisitor {
  Vec2 point;
  Canvas* canvas = nullptr;
  int depth = 0;
  std::vector<RaycastResult>* out = nullptr;
  void Graphic(engine::Graphic* g, const UiDrawContext& ctx, const WalkState& s) {
    // Counted before any test, so depth is the graphic's place in the canvas's drawing order, from
    // 1, even when graphics below it cannot be hit.
    ++depth;
    if (!g->raycastTarget || !s.blocks) return;
    // The walk state carries the clip, which is why PushClip and PopClip are empty in this
    // visitor.
    if (s.clipped && !s.clip.Contains(point)) return;
    if (!InQuad(ctx.corners, point)) return;
    RaycastResult r;
    r.gameObject = g->gameObject();
    r.canvas = canvas;
    r.sortingOrder = canvas->sortingOrder;
    r.depth = depth;
    r.screenPosition = point;
    // The origin of the graphic's own space in the world, not the touched spot.
    r.worldPosition = ctx.localToWorld.MultiplyPoint3x4({0, 0, 0});
    out->push_back(r);
  }
  void PushClip(const Rect&) {}
  void PopClip() {}
};

}  // namespace

struct EventSystem::Impl {
  SlotList<Canvas> canvases;
  SlotList<Selectable> selectables;
  // Canvases in drawing order, rebuilt for each use.
  std::vector<Canvas*> order;
  // A canvas came on since the last layout: what it shows was skipped while it was off (or never placed), so hit
  // tests and rectangle reads before the next pass lay everything out first.
  bool layoutPending = false;

  void BuildOrder() {
    order.clear();
    for (auto& r : canvases.items) {
      Canvas* c = r.Get();
      if (!c || !c->IsActiveAndEnabled()) continue;
      // Other nested canvases are left out because their parent canvas's walk draws them; listing
      // them would draw them twice.
      if (c->isRootCanvas() || c->overrideSorting) order.push_back(c);
    }
    auto distance = [](Canvas* c) {
      Camera* cam = c->eventCamera();
      if (!cam) return 0.0f;
      return Distance(cam->transform()->position(), c->transform()->position());
    };
    // Overlays come last, then sortingOrder decides, and distance only breaks ties between
    // projected canvases: at equal order, one 50 units from its camera is drawn before one at 20.
    // Equal distances fall back to the order of enabling.
    std::stable_sort(order.begin(), order.end(), [&](Canvas* a, Canvas* b) {
      bool oa = a->rootCanvas()->renderMode == RenderMode::ScreenSpaceOverlay || a->isOverlay();
      bool ob = b->rootCanvas()->renderMode == RenderMode::ScreenSpaceOverlay || b->isOverlay();
      if (oa != ob) return !oa;  // projected canvases under overlays
      if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
      if (!oa) {
        float da = distance(a), db = distance(b);
        if (da != db) return da > db;  // far first
      }
      return a->enableSerial < b->enableSerial;
    });
  }
};

EventSystem::EventSystem(Engine& engine) : m_engine(engine), m_impl(std::make_unique<Impl>()) {}

EventSystem::~EventSystem() {
  // Without this, current() could hand out a destroyed system, above all if a new engine were
  // created at the same address.
  if (g_cachedSystem == this) {
    g_cachedSystem = nullptr;
    g_cachedEngine = nullptr;
  }
}

EventSystem* EventSystem::current() {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  // A failed lookup is not kept, so a call made before the system exists does not stop later calls
  // from finding it.
  if (e != g_cachedEngine || !g_cachedSystem) {
    g_cachedSystem = e->GetSystem<EventSystem>();
    g_cachedEngine = g_cachedSystem ? e : nullptr;
  }
  return g_cachedSystem;
}

void EventSystem::AddCanvas(Canvas* c) {
  m_impl->canvases.Add(c);
  // Only noted here; the layout runs at the next read or pass, so enabling several canvases in a
  // row costs one layout.
  m_impl->layoutPending = true;
}

void EventSystem::LayoutIfPending() const {
  // Reads such as RaycastUI are const but may need this one-time layout, hence the cast.
  if (m_impl->layoutPending) const_cast<EventSystem*>(this)->LayoutAll();
}
void EventSystem::RemoveCanvas(Canvas* c) { m_impl->canvases.Remove(c); }
void EventSystem::AddSelectable(Selectable* s) { m_impl->selectables.Add(s); }
void EventSystem::RemoveSelectable(Selectable* s) { m_impl->selectables.Remove(s); }

void EventSystem::OnObjectDestroyed(GameObject*) {}

void EventSystem::LayoutAll() {
  // Cleared before the work, so a hit test made during the pass does not start another one, and a
  // canvas enabled meanwhile sets it again for the next read.
  m_impl->layoutPending = false;
  bool sortedOnTheirOwn = false;
  // Goes by index and checks the size each time, since a canvas enabled during the pass grows the
  // list and would invalidate iterators.
  for (size_t i = 0; i < m_impl->canvases.items.size(); ++i) {
    Canvas* c = m_impl->canvases.items[i].Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    // Nested canvases are laid out as part of their root's tree; here they are only checked for
    // sorting of their own.
    if (!c->isRootCanvas()) {
      sortedOnTheirOwn = sortedOnTheirOwn || c->overrideSorting;
      continue;
    }
    RectTransform* rt = RectTransform::Of(c->gameObject());
    if (!rt) continue;
    RectTransform* parent = rt->parentRect();
    ui_detail::LayoutTree(rt, parent ? parent->rect() : Rect{});
  }
  if (!sortedOnTheirOwn) return;
  // A nested canvas sorted on its own is drawn even under a switched-off one, whose subtree the pass skipped.
  for (size_t i = 0; i < m_impl->canvases.items.size(); ++i) {
    Canvas* c = m_impl->canvases.items[i].Get();
    if (!c || !c->IsActiveAndEnabled() || !c->overrideSorting || c->isRootCanvas()) continue;
    if (RectTransform* rt = RectTransform::Of(c->gameObject())) rt->SyncForRead();
  }
}

int EventSystem::DrawAll() {
  // Does nothing right after LayoutAll unless a canvas came on in between.
  LayoutIfPending();
  m_impl->BuildOrder();
  // One visitor serves all canvases, so the returned count is the total for the frame.
  DrawVisitor v;
  v.screen = {0, 0, float(Screen::width()), float(Screen::height())};
  for (Canvas* c : m_impl->order) {
    CanvasWalk<DrawVisitor> walk(c, v);
    walk.Run();
  }
  return v.drawn;
}

std::vector<RaycastResult> EventSystem::RaycastUI(Vec2 p) const {
  std::vector<RaycastResult> out;
  LayoutIfPending();
  m_impl->BuildOrder();
  // Canvases are taken from the top down, but each walk reports its graphics from the bottom up,
  // so only the part just added is reversed. If canvas A holds 1 then 2 and canvas B above it
  // holds 3, the result is 3, 2, 1.
  for (auto it = m_impl->order.rbegin(); it != m_impl->order.rend(); ++it) {
    HitVisitor v;
    v.point = p;
    v.canvas = *it;
    v.out = &out;
    size_t first = out.size();
    CanvasWalk<HitVisitor> walk(*it, v);
    walk.Run();
    std::reverse(out.begin() + long(first), out.end());  // topmost first within the canvas
  }
  return out;
}

GameObject* EventSystem::TopmostUI(Vec2 p) const {
  auto hits = RaycastUI(p);
  return hits.empty() ? nullptr : hits.front().gameObject;
}

GameObject* EventSystem::PressHandlerOf(GameObject* hit) {
  // Follows the same preference as Press, down handlers before click handlers; the two must change
  // together.
  GameObject* down = FindHandler<IPointerDownHandler>(hit);
  return down ? down : FindHandler<IPointerClickHandler>(hit);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 p) const {
  std::vector<RaycastResult> out = RaycastUI(p);
#ifdef GAPCAR_UI_HAS_PHYSICS
  // World hits are appended after the UI hits, so an object in the scene can be the front result
  // only where no UI was hit. The search ends at the camera's far plane and honours its culling
  // mask.
  if (Camera* cam = Camera::main()) {
    Ray ray = cam->ScreenPointToRay({p.x, p.y, 0});
    auto hits = Physics::RaycastAll(ray.origin, ray.direction, cam->farClipPlane, cam->cullingMask & Physics::DefaultRaycastLayers);
    for (const RaycastHit& h : hits) {
      if (!h.collider) continue;
      RaycastResult r;
      r.gameObject = h.collider->gameObject();
      r.distance = h.distance;
      r.screenPosition = p;
      r.worldPosition = h.point;
      r.worldNormal = h.normal;
      out.push_back(r);
    }
  }
#endif
  return out;
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const {
  results = RaycastAll(data.position);
}

// The pointer id is ignored. The position comes from the press under way, else the first touch,
// else the mouse, and only UI counts, not colliders.
bool EventSystem::IsPointerOverGameObject(int) const {
  Vec2 p;
  if (m_pressed) p = m_data.position;
  else if (Input::touchCount() > 0) p = Input::GetTouch(0).position;
  else {
    Vec3 m = Input::mousePosition();
    p = {m.x, m.y};
  }
  return TopmostUI(p) != nullptr;
}

bool EventSystem::ScreenRect(const RectTransform* rt, Rect& out) const {
  if (!rt || !rt->gameObject()->activeInHierarchy()) return false;
  Canvas* c = rt->canvas();
  if (!c) return false;
  Vec3 w[4];
  rt->GetWorldCorners(w);
  const Camera* cam = c->eventCamera();
  // Starts inside out, so the first corner sets all four bounds. The box is upright even when the
  // rectangle is rotated.
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const Vec3& p : w) {
    Vec2 s = RectTransformUtility::WorldToScreenPoint(cam, p);
    x0 = std::min(x0, s.x);
    y0 = std::min(y0, s.y);
    x1 = std::max(x1, s.x);
    y1 = std::max(y1, s.y);
  }
  Rect r = Rect::MinMax(x0, y0, x1, y1);
  for (RectTransform* p = rt->parentRect(); p; p = p->parentRect()) {
    const auto& parts = p->parts();
    bool clips = (parts.mask && parts.mask->IsActiveAndEnabled()) || (parts.rectMask && parts.rectMask->IsActiveAndEnabled());
    if (!clips) continue;
    Rect m;
    // The recursive call has already cut the mask by the masks above it; meeting those again
    // further up changes nothing.
    if (ScreenRect(p, m)) r = r.Intersect(m);
  }
  out = r;
  // True means that the rectangle is active and on a canvas; it does not promise that any part is
  // left after masking.
  return true;
}

void EventSystem::Run(FramePhase phase) {
  if (phase == FramePhase::Input) {
    // Hit tests read rectangles, so layout must come before the pointer is handled.
    LayoutAll();
    for (size_t i = 0; i < m_impl->selectables.items.size(); ++i)
      if (Selectable* s = m_impl->selectables.items[i].Get()) s->UpdateState();
    ProcessPointer();
  } else if (phase == FramePhase::Render) {
    // Without drawing, the next frame's input pass lays out before anything reads a rectangle again.
    if (!Draw2D::recording()) return;
    // Laid out a second time so that changes made since the input phase show in this frame.
    LayoutAll();
    DrawAll();
  }
}

// Pointer handling.

void EventSystem::ProcessPointer() {
  // While this is off, a press under way is neither moved nor released; it stays as it was.
  if (!sendPointerEvents) return;
  // A press holds the pointer until it is released, so other fingers are ignored meanwhile.
  if (m_pressed) {
    if (!m_pressFromMouse) {
      for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        if (t.fingerId != m_fingerId) continue;
        // Move comes before Release, so the last stretch of a drag is delivered before the drag
        // ends.
        Move(t.position);
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) Release(t.position);
        return;
      }
      Release(m_data.position);  // the finger is gone without an end we saw
      return;
    }
    Vec3 m = Input::mousePosition();
    Move({m.x, m.y});
    if (!Input::GetMouseButton(0)) Release({m.x, m.y});
    return;
  }
  if (Input::touchCount() > 0) {
    Touch t = Input::GetTouch(0);
    // Only a touch that begins in this frame starts a press. A second finger still down when the
    // first lifts does not take over, and no hovering happens while touches exist.
    if (t.phase == TouchPhase::Began) {
      m_fingerId = t.fingerId;
      m_pressFromMouse = false;
      Press(t.position, t.fingerId);
    }
    return;
  }
  Vec3 m = Input::mousePosition();
  // When the mouse is reported as a touch, the branch above handles its presses; taking them here
  // too would press twice.
  if (!Input::mouseAsTouch() && Input::GetMouseButtonDown(0)) {
    m_pressFromMouse = true;
    Press({m.x, m.y}, -1);
    return;
  }
  Hover({m.x, m.y});
}

void EventSystem::Hover(Vec2 pos) {
  // A resting mouse costs no hit test; in return, UI that moves under it gets no enter or exit
  // events until the mouse moves.
  if (pos == m_lastHover) return;
  m_lastHover = pos;
  m_data.delta = pos - m_data.position;
  m_data.position = pos;
  auto hits = RaycastUI(pos);
  m_data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
  HandleEnterExit(m_data.pointerCurrentRaycast.gameObject);
}

void EventSystem::HandleEnterExit(GameObject* newEnter) {
  GameObject* old = m_data.pointerEnter.Get();
  if (old == newEnter) return;
  // The shared ancestor and everything above it stay entered and get no event. Going from A/B/C to
  // A/D calls exit on C, then B, and enter on D. Without a shared ancestor both walks run up to
  // the root.
  GameObject* common = CommonRoot(old, newEnter);
  for (Transform* t = old ? old->transform() : nullptr; t && t->gameObject() != common; t = t->parent())
    Execute<IPointerExitHandler>(t->gameObject(), false, [&](Component* c) { c->OnPointerExit(m_data); });
  // Changed between the two walks, so exit handlers still see the old object in pointerEnter and
  // enter handlers see the new one.
  m_data.pointerEnter = newEnter;
  for (Transform* t = newEnter ? newEnter->transform() : nullptr; t && t->gameObject() != common; t = t->parent())
    Execute<IPointerEnterHandler>(t->gameObject(), false, [&](Component* c) { c->OnPointerEnter(m_data); });
}

void EventSystem::Press(Vec2 pos, int id) {
  m_pressed = true;
  PointerEventData& d = m_data;
  d.pointerId = id;
  d.button = PointerButton::Left;
  d.delta = {};
  d.position = pos;
  d.pressPosition = pos;
  // A press starts out as a click; Move withdraws this if a drag moves to another object.
  d.eligibleForClick = true;
  d.dragging = false;
  d.useDragThreshold = true;
  d.used = false;

  auto hits = RaycastAll(pos);
  d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
  d.pointerPressRaycast = d.pointerCurrentRaycast;
  GameObject* go = d.pointerCurrentRaycast.gameObject;
  // Enter events go out before the down event, which a touch needs because it never hovered first.
  HandleEnterExit(go);

  m_pressFallback = false;
  GameObject* pressed = FindHandler<IPointerDownHandler>(go);
  if (pressed) {
    Execute<IPointerDownHandler>(pressed, false, [&](Component* c) { c->OnPointerDown(d); });
  } else {
    // With no down handler above the hit, the click handler becomes the pressed object so that
    // Release can match it, but it gets no down event.
    pressed = FindHandler<IPointerClickHandler>(go);
    if (!pressed && go) {
      // Nothing above declares a handler: the hit object's own hooks get the events.
      m_pressFallback = true;
      pressed = go;
      Execute<IPointerDownHandler>(go, true, [&](Component* c) { c->OnPointerDown(d); });
    }
  }
  // The object may have gone in its own handler.
  if (pressed && pressed->IsDestroyQueued()) pressed = nullptr;

  float now = float(m_engine.unscaledTime());
  // Counts quick presses on one object: presses at 10.0, 10.2 and 10.6 s give 1, 2, 1, as the last
  // gap is over the limit. lastPress is set on release, so a press lost to a drag breaks the
  // series.
  if (pressed && pressed == d.lastPress.Get() && now - d.clickTime < kDoubleTapSeconds) ++d.clickCount;
  else d.clickCount = 1;
  d.clickTime = now;

  d.pointerPress = pressed;
  d.rawPointerPress = go;
  m_dragFallback = false;
  // Found separately from the pressed object, so a button inside a scroll view can be the press
  // target while the view is the drag target.
  GameObject* drag = FindHandler<IDragHandler>(go);
  if (!drag && m_pressFallback) {
    drag = go;
    m_dragFallback = true;
  }
  d.pointerDrag = drag;
  // Runs before any movement, so a handler can clear useDragThreshold here to have the drag start
  // without the minimum distance.
  if (drag && !m_dragFallback)
    Execute<IInitializePotentialDragHandler>(drag, false, [&](Component* c) {
      dynamic_cast<IInitializePotentialDragHandler*>(c)->OnInitializePotentialDrag(d);
    });
}

void EventSystem::Move(Vec2 pos) {
  PointerEventData& d = m_data;
  d.delta = pos - d.position;
  d.position = pos;
  // Runs each frame while the press is held, but hit tests again only when the pointer has moved.
  if (d.delta.x != 0 || d.delta.y != 0) {
    auto hits = RaycastAll(pos);
    d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    HandleEnterExit(d.pointerCurrentRaycast.gameObject);
  }
  GameObject* drag = d.pointerDrag.Get();
  if (!drag) return;
  if (!d.dragging) {
    Vec2 moved = pos - d.pressPosition;
    float th = float(pixelDragThreshold);
    // Compares squares to avoid a root, measured straight from the press point. With a threshold
    // of 10, a move of (6, 8) gives 100 and starts the drag, while (6, 7) gives 85 and waits.
    if (d.useDragThreshold && moved.x * moved.x + moved.y * moved.y < th * th) return;
    Execute<IBeginDragHandler>(drag, m_dragFallback, [&](Component* c) { c->OnBeginDrag(d); });
    d.dragging = true;
    // A drag taken over by another object ends the press without a click.
    GameObject* pressed = d.pointerPress.Get();
    // With pointerPress emptied, Release sends no second up event and no click. An object that is
    // both pressed and dragged keeps its press and can still be clicked.
    if (pressed && pressed != drag) {
      Execute<IPointerUpHandler>(pressed, m_pressFallback, [&](Component* c) { c->OnPointerUp(d); });
      d.eligibleForClick = false;
      d.pointerPress = nullptr;
      d.rawPointerPress = nullptr;
    }
  }
  // Also runs in the same call that began the drag, so the movement that crossed the threshold is
  // not lost.
  if (d.dragging && (d.delta.x != 0 || d.delta.y != 0))
    Execute<IDragHandler>(drag, m_dragFallback, [&](Component* c) { c->OnDrag(d); });
}

void EventSystem::Release(Vec2 pos) {
  PointerEventData& d = m_data;
  d.position = pos;
  GameObject* pressed = d.pointerPress.Get();
  // Handlers run in the order up, click, end of drag; the press state is cleared only after all
  // three.
  if (pressed) Execute<IPointerUpHandler>(pressed, m_pressFallback, [&](Component* c) { c->OnPointerUp(d); });
  // The current raycast may name an object destroyed since; look it up again.
  auto hits = RaycastAll(pos);
  GameObject* under = hits.empty() ? nullptr : hits.front().gameObject;
  // A click needs press and release to lead to the same object: pressing a button's label and
  // releasing on its icon both find the button. In fallback mode nothing is searched upwards, so
  // the very same object must be hit.
  GameObject* clickHandler = m_pressFallback ? under : FindHandler<IPointerClickHandler>(under);
  if (pressed && pressed == clickHandler && d.eligibleForClick)
    Execute<IPointerClickHandler>(pressed, m_pressFallback, [&](Component* c) { c->OnPointerClick(d); });
  GameObject* drag = d.pointerDrag.Get();
  if (drag && d.dragging) Execute<IEndDragHandler>(drag, m_dragFallback, [&](Component* c) { c->OnEndDrag(d); });
  // Kept after the reset so that the next press can tell whether it repeats this one.
  d.lastPress = pressed;
  d.pointerPress = nullptr;
  d.rawPointerPress = nullptr;
  d.pointerDrag = nullptr;
  d.dragging = false;
  d.eligibleForClick = false;
  // Stays true until the handlers have run, so IsPointerOverGameObject called from them uses the
  // release position.
  m_pressed = false;
  m_pressFallback = m_dragFallback = false;
  // A lifted finger hovers nothing; a mouse goes on hovering.
  if (!m_pressFromMouse) {
    HandleEnterExit(nullptr);
    d.pointerCurrentRaycast = {};
  } else {
    HandleEnterExit(under);
  }
  // Reset only now, because the branch above still needs to know what kind of press ended.
  m_pressFromMouse = false;
  m_fingerId = -1;
}

}  // namespace engine
