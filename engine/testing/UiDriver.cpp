/*
 * Works out where a touch should land and plays it as input events with engine frames in between.
 * The object forms of Tap, Down and Hold ask ScreenPointOf for a point and hand it to the forms
 * that take a point. Those queue an event through Feed, keep m_down and m_pos in step with it, and
 * run a frame so the engine reads it. Every frame goes through Frame, so the after-frame callback
 * sees them all.
 */
#include "engine/testing/UiDriver.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/input/InputEvent.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine::testing {

std::optional<Vec2> ScreenPointOf(GameObject* go, std::string* why) {
  auto fail = [&](std::string m) -> std::optional<Vec2> {
    if (why) *why = std::move(m);
    return std::nullopt;
  };
  if (!go) return fail("no object");
  if (!go->activeInHierarchy()) return fail(fmt::format("\"{}\" is inactive", go->Path()));
  // An object with a RectTransform but no canvas is not treated as UI; it falls through to the
  // main camera below.
  if (RectTransform* rt = RectTransform::Of(go); rt && rt->canvas()) {
    EventSystem* es = EventSystem::current();
    Rect r;
    // A missing event system gives the same message as a canvas that is off.
    if (!es || !es->ScreenRect(rt, r)) return fail(fmt::format("\"{}\" is not on an enabled canvas", go->Path()));
    if (r.width <= 0 || r.height <= 0) return fail(fmt::format("\"{}\" has no visible area on the screen", go->Path()));
    return r.center();
  }
  Camera* cam = Camera::main();
  if (!cam) return fail(fmt::format("\"{}\" is not a UI element and there is no main camera", go->Path()));
  Vec3 s = cam->WorldToScreenPoint(go->transform()->position());
  if (s.z <= 0) return fail(fmt::format("\"{}\" is behind the main camera", go->Path()));
  return Vec2{s.x, s.y};
}

GameObject* TopmostUIAt(Vec2 p) {
  EventSystem* es = EventSystem::current();
  return es ? es->TopmostUI(p) : nullptr;
}

Pointer::Pointer(Engine& engine, int finger) : m_engine(engine), m_finger(finger) {}

void Pointer::Frame() {
  m_engine.Frame();
  if (m_afterFrame) m_afterFrame();
}

int64_t FramesFor(Engine& engine, double seconds) {
  // Written as a negation so that NaN also gives 0 frames.
  if (!(seconds > 0)) return 0;
  const double frame = engine.clock().NominalFrameSeconds();
  // With 1/60 s frames, 0.25 s is 15 frames; 0.001 s rounds to 0 and is raised to 1 below.
  const double n = std::round(seconds / frame);
  if (n > 1e12) return int64_t(1e12);  // no run lasts that long; keeps the conversion defined
  return n < 1 ? 1 : int64_t(n);
}

void Pointer::Run(double seconds) {
  for (int64_t i = FramesFor(m_engine, seconds); i > 0; --i) Frame();
}

void Pointer::Feed(int type, Vec2 p) const {
  InputEvent e;
  e.type = static_cast<decltype(e.type)>(type);
  e.fingerId = m_finger;
  e.position = p;
  InputSystem::Feed(e);
}

Pointer::~Pointer() {
  // A finger left down would hold the next test's input; lift it (the event waits for the next frame run).
  if (m_down) Feed(InputEvent::TouchUp, m_pos);
}

void Pointer::Down(Vec2 p) {
  // A second press first lifts the finger at its old position, which costs one extra frame.
  if (m_down) Up();
  Feed(InputEvent::TouchDown, p);
  m_down = true;
  m_pos = p;
  Frame();
}

void Pointer::Move(Vec2 p) {
  if (!m_down) return;
  Feed(InputEvent::TouchMove, p);
  m_pos = p;
  Frame();
}

void Pointer::Up() {
  if (!m_down) return;
  Feed(InputEvent::TouchUp, m_pos);
  m_down = false;
  Frame();
}

void Pointer::Tap(Vec2 p) {
  Down(p);
  Up();
}

void Pointer::Hold(Vec2 p, double seconds) {
  Down(p);
  Run(seconds);
  Up();
}

void Pointer::Drag(Vec2 from, Vec2 to, double seconds) {
  Down(from);
  // Read after Down has run a frame. The floor of 1 ms keeps the division below away from zero.
  double frame = std::max(1e-3, m_engine.clock().IsRealTime() ? 1.0 / 60.0 : m_engine.unscaledDeltaTime());
  // 0.3 s at 1/60 s per frame makes 18 moves; the last has t = 1, so the drag ends exactly on
  // `to`.
  int steps = std::max(1, int(std::lround(seconds / frame)));
  for (int i = 1; i <= steps; ++i) {
    float t = float(i) / float(steps);
    Move(from + (to - from) * t);
  }
  Up();
}

bool Pointer::Tap(GameObject* go, std::string* why) {
  auto p = ScreenPointOf(go, why);
  if (!p) return false;
  Tap(*p);
  return true;
}

bool Pointer::Down(GameObject* go, std::string* why) {
  auto p = ScreenPointOf(go, why);
  if (!p) return false;
  Down(*p);
  return true;
}

// The point is taken once, before the press; an object that moves during the hold is not followed.
bool Pointer::Hold(GameObject* go, double seconds, std::string* why) {
  auto p = ScreenPointOf(go, why);
  if (!p) return false;
  Hold(*p, seconds);
  return true;
}

}  // namespace engine::testing
