#include "engine/testing/PointingImage.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#ifdef GAPCAR_TESTING_HAS_PHYSICS
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#endif
#include "engine/testing/UiDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"

namespace engine::testing {

namespace {

/// Walk steps, in pixels: finer than any control a finger can aim at.
constexpr float kStep = 2;
/// Still means the fingertip stays within this share of the image's height (a hand resting on a control that
/// pulses bobs with it) and the direction turns less than about a degree.
constexpr float kStill = 0.05f;
constexpr float kStillTurn = 0.02f;
/// A 3D object counts when it lies within this share of the image's height of a pointing line (see WorldAt).
constexpr float kOnLine = 0.1f;
/// A drag's finger: the move, then a moment held still before the release.
constexpr double kDragSeconds = 0.5;
constexpr double kDragHoldSeconds = 0.2;

bool Same(const PointingPose& a, const PointingPose& b) {
  const Vec2 d = a.tip - b.tip;
  const Vec2 t = a.direction - b.direction;
  return d.Length() < std::max(2.0f, kStill * a.length) && t.Length() < kStillTurn;
}

std::string Where(Vec2 p) { return fmt::format("({:.0f}, {:.0f})", p.x, p.y); }

bool Skipped(GameObject* go, GameObject* image) {
  return !go || (image && go->transform()->IsChildOf(image->transform()));
}

/// The object a press at `p` would reach on the UI when it is usable; `blocked` when the UI takes the touch
/// anyway.
GameObject* UsableUIAt(EventSystem& es, Vec2 p, GameObject* image, bool& blocked) {
  blocked = false;
  for (const RaycastResult& r : es.RaycastUI(p)) {
    if (Skipped(r.gameObject, image)) continue;
    blocked = true;
    GameObject* handler = EventSystem::PressHandlerOf(r.gameObject);
    if (!handler || Skipped(handler, image)) return nullptr;
    if (const Selectable* s = handler->GetComponent<Selectable>(); s && !s->IsInteractable()) return nullptr;
    return handler;
  }
  return nullptr;
}

/// Distance of `p` from the screen line through `a` and `b`.
float OffLine(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 d = b - a;
  const float len = d.Length();
  if (len < 1e-3f) return (p - a).Length();
  return std::fabs((p.x - a.x) * d.y - (p.y - a.y) * d.x) / len;
}

/// The 3D objects under screen point `p`, nearest first. A touch sees what a finger would touch there (the nearest
/// collider a touch ray may hit); a drop sees every collider the camera shows, triggers and "Ignore Raycast" ones
/// included, since what is carried there is let go, not touched.
std::vector<GameObject*> WorldUnder(Vec2 p, Use use) {
  std::vector<GameObject*> out;
#ifdef GAPCAR_TESTING_HAS_PHYSICS
  const Camera* cam = Camera::main();
  if (!cam) return out;
  const Ray ray = cam->ScreenPointToRay({p.x, p.y, 0});
  const int mask = use == Use::Touch ? cam->cullingMask & Physics::DefaultRaycastLayers : cam->cullingMask;
  for (const RaycastHit& h :
       Physics::RaycastAll(ray.origin, ray.direction, cam->farClipPlane, mask, QueryTriggerInteraction::Collide)) {
    if (h.collider) out.push_back(h.collider->gameObject());
    if (use == Use::Touch) break;
  }
#else
  (void)p, (void)use;
#endif
  return out;
}

/// A 3D object under screen point `p` that the pose points at: its own position lies on the pointing line, or
/// the fingertip lies on its vertical as the camera sees it (a hand aimed at a point below or above it). Among
/// several, the one nearest a line. `background` holds what the fingertip rests on away from its middle (a table
/// under a hand aimed below a tyre): never what the hand points at.
std::optional<Pointee> WorldAt(const PointingPose& pose, Vec2 p, GameObject* image, Use use, float onLine,
                               const std::vector<GameObject*>& background) {
  const Camera* cam = Camera::main();
  if (!cam) return std::nullopt;
  std::optional<Pointee> best;
  float bestOff = onLine;
  for (GameObject* go : WorldUnder(p, use)) {
    if (Skipped(go, image) || std::find(background.begin(), background.end(), go) != background.end()) continue;
    const Vec3 at = go->transform()->position();
    const Vec3 s = cam->WorldToScreenPoint(at);
    const Vec3 below = cam->WorldToScreenPoint(at - Vec3{0, 1, 0});
    if (s.z <= 0 || below.z <= 0) continue;
    const Vec2 screen{s.x, s.y};
    const Vec2 rel = screen - pose.tip;
    if (rel.x * pose.direction.x + rel.y * pose.direction.y < -onLine) continue;  // behind the fingertip
    const float off = std::min(OffLine(screen, pose.tip, pose.tip + pose.direction),
                               OffLine(pose.tip, screen, {below.x, below.y}));
    if (off <= bestOff) bestOff = off, best = Pointee{go, screen, false};
  }
  return best;
}

}  // namespace

std::optional<PointingPose> PoseOf(GameObject* image, std::string* why) {
  auto fail = [&](std::string m) -> std::optional<PointingPose> {
    if (why) *why = std::move(m);
    return std::nullopt;
  };
  if (!image) return fail("no object");
  if (!image->activeInHierarchy()) return fail(fmt::format("\"{}\" is not shown", image->Path()));
  RectTransform* rect = RectTransform::Of(image);
  Canvas* canvas = rect ? rect->canvas() : nullptr;
  if (!canvas || !canvas->IsActiveAndEnabled())
    return fail(fmt::format("\"{}\" is not an element of an enabled canvas", image->Path()));
  const Camera* cam = canvas->rootCanvas() ? canvas->rootCanvas()->eventCamera() : canvas->eventCamera();
  Vec3 corners[4];  // bottom-left, top-left, top-right, bottom-right
  rect->GetWorldCorners(corners);
  const Vec3 pivot = image->transform()->position();
  const float height = Distance(corners[0], corners[1]);
  PointingPose pose;
  pose.tip = RectTransformUtility::WorldToScreenPoint(cam, pivot);
  const Vec2 ahead = RectTransformUtility::WorldToScreenPoint(cam, pivot + image->transform()->up() * std::max(height, 1.0f));
  const Vec2 d = ahead - pose.tip;
  if (d.Length() < 1e-3f) return fail(fmt::format("\"{}\" points along no direction on the screen", image->Path()));
  pose.direction = d / d.Length();
  pose.length = (RectTransformUtility::WorldToScreenPoint(cam, corners[1]) -
                 RectTransformUtility::WorldToScreenPoint(cam, corners[0])).Length();
  return pose;
}

std::optional<Pointee> PointedAt(const PointingPose& pose, GameObject* image, const PointingRules& rules, Use use) {
  EventSystem* es = EventSystem::current();
  if (!es) return std::nullopt;
  const float reach = rules.reach > 0 ? rules.reach : 4 * std::max(pose.length, 8.0f);
  const float onLine = kOnLine * std::max(pose.length, 8.0f);
  std::vector<GameObject*> background;
  if (const Camera* cam = Camera::main())
    for (GameObject* go : WorldUnder(pose.tip, use)) {
      const Vec3 s = cam->WorldToScreenPoint(go->transform()->position());
      if (s.z <= 0 || (Vec2{s.x, s.y} - pose.tip).Length() > onLine) background.push_back(go);
    }
  for (float along = 0; along <= reach; along += kStep) {
    const Vec2 p = pose.tip + pose.direction * along;
    bool blocked = false;
    if (use == Use::Touch) {
      if (GameObject* ui = UsableUIAt(*es, p, image, blocked)) {
        Pointee out{ui, p, true};
        // Touch its centre when the centre reaches it too, else the middle of the stretch the walk crossed on it.
        if (auto centre = ScreenPointOf(ui); centre && UsableUIAt(*es, *centre, image, blocked) == ui) {
          out.touch = *centre;
        } else {
          float end = along;
          while (end + kStep <= reach &&
                 UsableUIAt(*es, pose.tip + pose.direction * (end + kStep), image, blocked) == ui)
            end += kStep;
          out.touch = pose.tip + pose.direction * ((along + end) / 2);
        }
        return out;
      }
      if (blocked) continue;
    }
    if (std::optional<Pointee> world = WorldAt(pose, p, image, use, onLine, background)) {
      // Two objects may share a screen point (a stand placed where a tyre sits): name what a finger there touches.
      if (use == Use::Touch)
        if (std::vector<GameObject*> under = WorldUnder(world->touch, use); !under.empty() && under[0] != world->object)
          if (const Camera* cam = Camera::main()) {
            const Vec3 s = cam->WorldToScreenPoint(under[0]->transform()->position());
            if (s.z > 0 && (Vec2{s.x, s.y} - world->touch).Length() <= onLine) world->object = under[0];
          }
      return world;
    }
  }
  return std::nullopt;
}

PointerFollower::PointerFollower(Engine& engine, Pointer& pointer, std::function<void()> frame)
    : m_engine(engine), m_pointer(pointer), m_frame(std::move(frame)) {}

void PointerFollower::Frame() { m_frame(); }

PointingPose PointerFollower::LastPoseNow() const {
  PointingPose p = m_lastPose;
  if (m_lastScreen.x > 0 && m_lastScreen.y > 0) {
    p.tip.x *= float(Screen::width()) / m_lastScreen.x;
    p.tip.y *= float(Screen::height()) / m_lastScreen.y;
  }
  return p;
}

bool PointerFollower::WaitForRest(GameObject* image, int64_t& framesLeft, const PointingRules& rules, Rest& rest,
                                  std::string& error) {
  const int64_t still = std::max<int64_t>(2, FramesFor(m_engine, kRestSeconds));
  const Ref<GameObject> ref(image);
  std::optional<PointingPose> held;  // where the image has stayed near for `stillFrames`
  int64_t stillFrames = 0;
  bool shown = false;
  std::string lastSeen;
  for (;;) {
    GameObject* go = ref.Get();
    std::string why;
    std::optional<PointingPose> pose = go ? PoseOf(go, &why) : std::nullopt;
    if (pose) {
      shown = true;
      if (held && Same(*held, *pose)) ++stillFrames;
      else held = pose, stillFrames = 1;
    } else {
      held.reset();
      stillFrames = 0;
    }
    // Walked once the image has rested, then again every few frames while it keeps resting on nothing usable.
    if (held && stillFrames >= still && (stillFrames - still) % 6 == 0) {
      std::optional<Pointee> at = PointedAt(*pose, go, rules, Use::Touch);
      // Resting where the last step followed it: the game has not moved it on yet, unless it still shows the
      // same usable thing (a control to be used again).
      const bool stale = m_lastImage.Get() == go && Same(LastPoseNow(), *pose);
      if (at && (!stale || at->object == m_lastTarget.Get())) {
        rest = {*pose, *at};
        return true;
      }
      lastSeen = stale ? fmt::format("it stays at {} where it was followed before, and points at nothing usable there now",
                                     Where(pose->tip))
                       : fmt::format("it rests at {} pointing at nothing", Where(pose->tip));
    }
    if (framesLeft <= 0) {
      if (!go) error = "the pointing image is gone";
      else if (!shown) error = why;
      else if (!lastSeen.empty()) error = fmt::format("\"{}\": {}", go->Path(), lastSeen);
      else error = fmt::format("\"{}\" never comes to rest", go->Path());
      return false;
    }
    --framesLeft;
    Frame();
  }
}

bool PointerFollower::WatchSwipe(GameObject* image, const PointingPose& start, int64_t& framesLeft, PointingPose& far,
                                 std::string& error) {
  const Ref<GameObject> ref(image);
  std::optional<PointingPose> farthest;
  float farDistance = 0;
  const float minSwipe = 0.25f * std::max(start.length, 8.0f);
  const int64_t still = std::max<int64_t>(2, FramesFor(m_engine, kRestSeconds));
  int64_t stillFrames = 0;
  PointingPose last = start;
  for (;;) {
    GameObject* go = ref.Get();
    std::string why;
    if (std::optional<PointingPose> pose = go ? PoseOf(go, &why) : std::nullopt) {
      stillFrames = Same(*pose, last) ? stillFrames + 1 : 0;
      last = *pose;
      const float d = (pose->tip - start.tip).Length();
      if (d > farDistance) farDistance = d, farthest = pose;
      // The swipe has shown its end once the image comes back from it, or rests there.
      if (farthest && farDistance >= minSwipe &&
          ((farthest->tip - pose->tip).Length() >= 0.3f * farDistance || stillFrames >= still)) {
        far = *farthest;
        return true;
      }
    }
    if (framesLeft <= 0) {
      error = !go ? "the pointing image is gone"
                  : farthest && farDistance >= minSwipe
                        ? fmt::format("\"{}\" swipes toward {} but never comes back or rests", go->Path(), Where(farthest->tip))
                        : fmt::format("\"{}\" shows no swipe from {} while the finger is down{}", go->Path(),
                                      Where(start.tip), why.empty() ? "" : " (" + why + ")");
      return false;
    }
    --framesLeft;
    Frame();
  }
}

bool PointerFollower::Follow(GameObject* image, Action action, double seconds, const PointingRules& rules,
                             std::string& did, std::string& error,
                             const std::function<bool(std::string& error)>& atRest) {
  int64_t framesLeft = FramesFor(m_engine, seconds);
  Rest rest;
  if (!WaitForRest(image, framesLeft, rules, rest, error)) return false;
  if (atRest) {
    if (!atRest(error)) return false;
    // A picture may have run a frame on a screen of another size: look again.
    std::optional<PointingPose> pose = PoseOf(image, &error);
    std::optional<Pointee> at = pose ? PointedAt(*pose, image, rules, Use::Touch) : std::nullopt;
    if (!at) {
      if (pose) error = fmt::format("\"{}\" points at nothing after the picture", image->Path());
      return false;
    }
    rest = {*pose, *at};
  }
  const std::string name = rest.pointee.object->Path();
  const Vec2 at = rest.pointee.touch;
  m_lastImage = Ref<GameObject>(image);
  m_lastPose = rest.pose;
  m_lastScreen = {float(Screen::width()), float(Screen::height())};
  m_lastTarget = Ref<GameObject>(rest.pointee.object);
  switch (action) {
    case Action::Tap:
      m_pointer.Tap(at);
      did = fmt::format("tapped \"{}\" at {}", name, Where(at));
      return true;
    case Action::Press:
      m_pointer.Down(at);
      did = fmt::format("pressed \"{}\" at {}", name, Where(at));
      return true;
    case Action::Drag:
      break;
  }
  m_pointer.Down(at);
  PointingPose far;
  if (!WatchSwipe(image, rest.pose, framesLeft, far, error)) {
    m_pointer.Up();
    error = fmt::format("after the press on \"{}\": {}", name, error);
    return false;
  }
  std::optional<Pointee> to = PointedAt(far, image, rules, Use::Drop);
  if (!to) {
    m_pointer.Up();
    error = fmt::format("the swipe from \"{}\" ends at {} pointing at nothing", name, Where(far.tip));
    return false;
  }
  const int64_t moves = std::max<int64_t>(1, FramesFor(m_engine, kDragSeconds));
  for (int64_t i = 1; i <= moves; ++i) m_pointer.Move(at + (to->touch - at) * (float(i) / float(moves)));
  for (int64_t i = FramesFor(m_engine, kDragHoldSeconds); i > 0; --i) m_pointer.Move(to->touch);
  m_pointer.Up();
  // The image goes on swiping until the game sees the drop: the next step waits for a new rest, not this one.
  m_lastPose = far;
  m_lastTarget = Ref<GameObject>(to->object);
  did = fmt::format("dragged \"{}\" from {} to \"{}\" at {}", name, Where(at), to->object->Path(), Where(to->touch));
  return true;
}

}  // namespace engine::testing
