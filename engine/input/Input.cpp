/*
 * Turns queued platform events into per-frame state for touches, mouse buttons, keys and two
 * smoothed axes. Feed only appends to the queue; the Input phase of InputSystem::Run clears last
 * frame's edges, applies events in order through Apply, then steps the axes. An event that would
 * end a press begun in the same frame stops the batch, and it and the rest wait for the next
 * frame. The Input functions read the shared state behind S(), which an InputSystem resets when it
 * is built and destroyed.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <bitset>
#include <set>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/input/InputEvent.h"

namespace engine {
namespace {

constexpr int kMouseButtons = 5;
// Units per second: at 3, an axis takes 1/3 s, or 20 frames of 1/60 s, to go from 0 to 1.
constexpr float kAxisSensitivity = 3.0f;
constexpr float kAxisGravity = 3.0f;
// A new finger counts as another tap of the last one when it lands this soon and this near.
constexpr double kMultiTapSeconds = 0.35;
constexpr float kMultiTapPixels = 40.0f;

struct Finger {
  int64_t rawId = 0;
  bool fromMouse = false;
  double lastChange = 0;
  Touch touch;
};

/// All input state. Process-wide: there is one player and one screen; each InputSystem resets it.
struct InputState {
  std::vector<InputEvent> queue;

  std::bitset<size_t(KeyCode::Count)> keyHeld, keyDown, keyUp;
  bool mouseHeld[kMouseButtons] = {}, mouseDown[kMouseButtons] = {}, mouseUp[kMouseButtons] = {};
  Vec2 mousePos;
  // Raw id of the finger that drives mouse button 0 (simulateMouseWithTouches), if any.
  bool mouseDriverSet = false;
  int64_t mouseDriver = 0;

  std::vector<Finger> fingers;  // in the order they began
  bool multiTouch = true;
  bool mouseAsTouch = true;
  bool simulateMouse = true;

  // Far enough in the past that the first press cannot count as a repeat tap.
  double lastTapEnd = -1e9;
  Vec2 lastTapPos;
  int lastTapCount = 0;

  float axisH = 0, axisV = 0;
  std::set<std::string, std::less<>> unknownAxes;
  double now = 0;
};

InputState& S() {
  static InputState s;
  return s;
}

size_t KeyIndex(KeyCode k) {
  int v = static_cast<int>(k);
  // Slot 0 stands for an invalid key. PressKey refuses it, so its bits stay clear and lookups
  // through it read false.
  return (v > 0 && v < static_cast<int>(KeyCode::Count)) ? size_t(v) : 0;
}

bool ValidButton(int b) { return b >= 0 && b < kMouseButtons; }

Finger* FindFinger(int64_t rawId, bool fromMouse) {
  // The mouse finger matches by flag alone, so a real touch whose raw id is 0 is not mistaken for
  // it. The returned pointer goes into the vector and must not be kept once fingers are added or
  // removed.
  for (auto& f : S().fingers)
    if (f.fromMouse == fromMouse && (fromMouse || f.rawId == rawId)) return &f;
  return nullptr;
}

bool AnyRealFinger() {
  for (auto& f : S().fingers)
    if (!f.fromMouse && f.touch.phase != TouchPhase::Ended && f.touch.phase != TouchPhase::Canceled) return true;
  return false;
}

bool AnyLiveFinger() {
  for (auto& f : S().fingers)
    if (f.touch.phase != TouchPhase::Ended && f.touch.phase != TouchPhase::Canceled) return true;
  return false;
}

int LowestFreeFingerId() {
  for (int id = 0;; ++id) {
    // A finger that ended this frame still holds its id until BeginFrame drops it. With 0 and 2 in
    // use, the next finger gets 1.
    bool used = std::any_of(S().fingers.begin(), S().fingers.end(), [id](const Finger& f) { return f.touch.fingerId == id; });
    if (!used) return id;
  }
}

void BeginFinger(int64_t rawId, bool fromMouse, Vec2 pos) {
  auto& s = S();
  if (FindFinger(rawId, fromMouse)) return;  // a repeated down for a finger we know
  if (!s.multiTouch && AnyLiveFinger()) return;
  Finger f;
  f.rawId = rawId;
  f.fromMouse = fromMouse;
  f.lastChange = s.now;
  f.touch.fingerId = LowestFreeFingerId();
  f.touch.position = f.touch.rawPosition = pos;
  f.touch.phase = TouchPhase::Began;
  // Example: lift at 2.00 s, land at 2.30 s 30 pixels away, and tapCount goes from 1 to 2; landing
  // at 2.40 s starts again at 1.
  bool again = s.now - s.lastTapEnd <= kMultiTapSeconds && (pos - s.lastTapPos).Length() <= kMultiTapPixels;
  f.touch.tapCount = again ? s.lastTapCount + 1 : 1;
  s.fingers.push_back(f);
}

void MoveFinger(Finger& f, Vec2 pos) {
  if (pos == f.touch.position) return;
  // Deltas add up because one frame can hold several moves: x going from 10 to 14 to 20 reports
  // 10.
  f.touch.deltaPosition += pos - f.touch.position;
  f.touch.position = pos;
  f.touch.deltaTime = float(S().now - f.lastChange);
  f.lastChange = S().now;
  // Began stays Began when the finger also moves in its first frame, so the game still sees the
  // press.
  if (f.touch.phase == TouchPhase::Stationary) f.touch.phase = TouchPhase::Moved;
}

void EndFinger(Finger& f, Vec2 pos, TouchPhase phase) {
  // Moving first puts the last stretch into deltaPosition; the phase is set afterwards because
  // MoveFinger may write Moved.
  MoveFinger(f, pos);
  f.touch.phase = phase;
  auto& s = S();
  s.lastTapEnd = s.now;
  s.lastTapPos = f.touch.position;
  s.lastTapCount = f.touch.tapCount;
}

void PressMouse(int b, Vec2 pos) {
  auto& s = S();
  s.mousePos = pos;
  // A repeated down for a held button changes only the position, so mouseDown is not raised again.
  if (!ValidButton(b) || s.mouseHeld[b]) return;
  s.mouseHeld[b] = s.mouseDown[b] = true;
}

void ReleaseMouse(int b, Vec2 pos) {
  auto& s = S();
  s.mousePos = pos;
  if (!ValidButton(b) || !s.mouseHeld[b]) return;
  s.mouseHeld[b] = false;
  s.mouseUp[b] = true;
}

void PressKey(KeyCode k) {
  size_t i = KeyIndex(k);
  if (!i || S().keyHeld[i]) return;
  S().keyHeld[i] = S().keyDown[i] = true;
}

void ReleaseKey(KeyCode k) {
  size_t i = KeyIndex(k);
  if (!i || !S().keyHeld[i]) return;
  S().keyHeld[i] = false;
  S().keyUp[i] = true;
}

/// True when `e` would end a press that began in this frame's batch: it then waits for the next frame.
bool EndsFreshPress(const InputEvent& e) {
  auto& s = S();
  // Applied in the same frame, a quick tap would reach the game already released: its touch would
  // read Ended without ever reading Began.
  switch (e.type) {
    case InputEvent::KeyUp: return s.keyDown[KeyIndex(e.key)];
    case InputEvent::Back: return s.keyDown[KeyIndex(KeyCode::Escape)];
    case InputEvent::MouseUp: return ValidButton(e.button) && s.mouseDown[e.button];
    case InputEvent::TouchUp: {
      Finger* f = FindFinger(e.fingerId, false);
      return f && f->touch.phase == TouchPhase::Began;
    }
    default: return false;
  }
}

void CancelEverything() {
  auto& s = S();
  // Fingers become Canceled rather than Ended, while held keys and buttons get an ordinary up
  // edge, so nothing stays held after focus is lost.
  for (auto& f : s.fingers)
    if (f.touch.phase != TouchPhase::Ended && f.touch.phase != TouchPhase::Canceled) EndFinger(f, f.touch.position, TouchPhase::Canceled);
  for (size_t i = 1; i < s.keyHeld.size(); ++i)
    if (s.keyHeld[i]) ReleaseKey(static_cast<KeyCode>(i));
  for (int b = 0; b < kMouseButtons; ++b) ReleaseMouse(b, s.mousePos);
  s.mouseDriverSet = false;
}

/// Applies one event; returns false when it has to wait for the next frame.
bool Apply(InputEvent& e, Engine& engine) {
  auto& s = S();
  if (EndsFreshPress(e)) return false;
  switch (e.type) {
    case InputEvent::MouseDown:
      PressMouse(e.button, e.position);
      if (e.button == 0 && s.mouseAsTouch) BeginFinger(0, true, e.position);
      break;
    case InputEvent::MouseUp:
      ReleaseMouse(e.button, e.position);
      if (e.button == 0)
        if (Finger* f = FindFinger(0, true); f && f->touch.phase != TouchPhase::Ended) EndFinger(*f, e.position, TouchPhase::Ended);
      break;
    case InputEvent::MouseMove:
      s.mousePos = e.position;
      if (Finger* f = FindFinger(0, true); f && f->touch.phase != TouchPhase::Ended) MoveFinger(*f, e.position);
      break;
    case InputEvent::TouchDown:
      // Tested before BeginFinger, or the new finger would itself count as a real one and could
      // not drive the mouse. A second finger finds one already down and leaves the cursor alone.
      if (s.simulateMouse && !AnyRealFinger() && !s.mouseHeld[0]) {
        s.mouseDriverSet = true;
        s.mouseDriver = e.fingerId;
        PressMouse(0, e.position);
      }
      BeginFinger(e.fingerId, false, e.position);
      break;
    case InputEvent::TouchMove:
      if (Finger* f = FindFinger(e.fingerId, false)) MoveFinger(*f, e.position);
      if (s.mouseDriverSet && s.mouseDriver == e.fingerId) s.mousePos = e.position;
      break;
    case InputEvent::TouchUp:
      if (Finger* f = FindFinger(e.fingerId, false); f && f->touch.phase != TouchPhase::Ended) EndFinger(*f, e.position, TouchPhase::Ended);
      if (s.mouseDriverSet && s.mouseDriver == e.fingerId) {
        s.mouseDriverSet = false;
        ReleaseMouse(0, e.position);
      }
      break;
    case InputEvent::KeyDown: PressKey(e.key); break;
    case InputEvent::KeyUp: ReleaseKey(e.key); break;
    case InputEvent::Quit: engine.RequestQuit(); break;
    case InputEvent::Back:
      PressKey(KeyCode::Escape);
      // The back key has no hold: its release is the next event, and waits for the next frame.
      e.type = InputEvent::KeyUp;
      e.key = KeyCode::Escape;
      // e refers into Run's batch, so the rewritten event is what goes back on the queue.
      return false;
    case InputEvent::FocusLost: CancelEverything(); break;
  }
  return true;
}

void BeginFrame() {
  auto& s = S();
  // Ended and Canceled fingers have had their one visible frame; dropping them before new events
  // are applied also frees their ids.
  std::erase_if(s.fingers, [](const Finger& f) {
    return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
  });
  for (auto& f : s.fingers) {
    f.touch.phase = TouchPhase::Stationary;
    f.touch.deltaPosition = {};
    if (f.fromMouse && !s.mouseAsTouch) f.touch.phase = TouchPhase::Canceled;
  }
  s.keyDown.reset();
  s.keyUp.reset();
  for (int b = 0; b < kMouseButtons; ++b) s.mouseDown[b] = s.mouseUp[b] = false;
}

float StepAxis(float current, float target, float dt) {
  if (target != 0) {
    // Example with dt 0.1: from 0.5 towards -1, current snaps to 0 and one step of 0.3 gives -0.3.
    if (current * target < 0) current = 0;  // snap: reversing passes through 0 at once
    float step = kAxisSensitivity * dt;
    return std::abs(target - current) <= step ? target : current + (target > current ? step : -step);
  }
  float step = kAxisGravity * dt;
  return std::abs(current) <= step ? 0.0f : current - (current > 0 ? step : -step);
}

float RawAxis(KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) {
  auto& k = S().keyHeld;
  float v = 0;
  // Opposite keys held together cancel to 0, and two keys for one side still count once.
  if (k[KeyIndex(pos1)] || k[KeyIndex(pos2)]) v += 1;
  if (k[KeyIndex(neg1)] || k[KeyIndex(neg2)]) v -= 1;
  return v;
}

float RawHorizontal() { return RawAxis(KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D); }
float RawVertical() { return RawAxis(KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W); }

/// 0 for Horizontal, 1 for Vertical, -1 (logged once) otherwise.
int AxisIndex(std::string_view name) {
  if (name == "Horizontal") return 0;
  if (name == "Vertical") return 1;
  auto& s = S();
  if (s.unknownAxes.find(name) == s.unknownAxes.end()) {
    s.unknownAxes.emplace(name);
    spdlog::error("Input.GetAxis: unknown axis \"{}\" (known: Horizontal, Vertical)", name);
  }
  return -1;
}

// Also drops queued events and puts the touch and mouse switches back to their defaults.
void ResetState() { S() = InputState{}; }

}  // namespace

// --- InputSystem

InputSystem::InputSystem(Engine& engine) : m_engine(engine) { ResetState(); }

InputSystem::~InputSystem() { ResetState(); }

void InputSystem::Feed(const InputEvent& e) { S().queue.push_back(e); }

void InputSystem::Run(FramePhase phase) {
  if (phase != FramePhase::Input) return;
  auto& s = S();
  s.now = m_engine.unscaledTime();
  BeginFrame();
  // Events fed by callbacks during application go to the next frame.
  std::vector<InputEvent> batch;
  batch.swap(s.queue);
  size_t i = 0;
  for (; i < batch.size(); ++i)
    if (!Apply(batch[i], m_engine)) break;
  // The rest goes ahead of events fed meanwhile, which keeps arrival order. For down A, up A, down
  // B, this frame applies only down A; the next takes the other two.
  if (i < batch.size()) s.queue.insert(s.queue.begin(), batch.begin() + std::ptrdiff_t(i), batch.end());

  // Unscaled time keeps the axes moving at time scale 0; stepping after the events lets them react
  // to this frame's keys.
  float dt = m_engine.unscaledDeltaTime();
  s.axisH = StepAxis(s.axisH, RawHorizontal(), dt);
  s.axisV = StepAxis(s.axisV, RawVertical(), dt);
}

GAPCAR_REGISTER_SYSTEM(InputSystem);

// --- Input

int Input::touchCount() {
  int n = int(S().fingers.size());
  // Capped because fingers begun before multi-touch was switched off may still be in the list.
  return S().multiTouch ? n : std::min(n, 1);
}

Touch Input::GetTouch(int i) {
  if (i < 0 || i >= touchCount()) {
    // Game code polls every frame: say it once in a while, not sixty times a second.
    static int misses = 0;
    // The first miss logs, then every 600th: about ten seconds apart at one bad call per frame and
    // 60 frames a second.
    if (misses++ % 600 == 0) spdlog::warn("Input.GetTouch({}): index out of range (touchCount is {})", i, touchCount());
    Touch none;
    none.phase = TouchPhase::Canceled;  // reads as no press, no drag
    return none;
  }
  return S().fingers[size_t(i)].touch;
}

std::vector<Touch> Input::touches() {
  std::vector<Touch> all;
  for (int i = 0; i < touchCount(); ++i) all.push_back(S().fingers[size_t(i)].touch);
  return all;
}

bool Input::multiTouchEnabled() { return S().multiTouch; }
void Input::SetMultiTouchEnabled(bool on) { S().multiTouch = on; }
bool Input::mouseAsTouch() { return S().mouseAsTouch; }
void Input::SetMouseAsTouch(bool on) { S().mouseAsTouch = on; }
bool Input::simulateMouseWithTouches() { return S().simulateMouse; }
void Input::SetSimulateMouseWithTouches(bool on) { S().simulateMouse = on; }

bool Input::GetMouseButton(int b) { return ValidButton(b) && S().mouseHeld[b]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && S().mouseDown[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && S().mouseUp[b]; }
Vec3 Input::mousePosition() { return {S().mousePos.x, S().mousePos.y, 0}; }

bool Input::GetKey(KeyCode k) { return KeyIndex(k) && S().keyHeld[KeyIndex(k)]; }
bool Input::GetKeyDown(KeyCode k) { return KeyIndex(k) && S().keyDown[KeyIndex(k)]; }
bool Input::GetKeyUp(KeyCode k) { return KeyIndex(k) && S().keyUp[KeyIndex(k)]; }

bool Input::anyKey() {
  auto& s = S();
  return s.keyHeld.any() || std::any_of(std::begin(s.mouseHeld), std::end(s.mouseHeld), [](bool b) { return b; });
}

bool Input::anyKeyDown() {
  auto& s = S();
  return s.keyDown.any() || std::any_of(std::begin(s.mouseDown), std::end(s.mouseDown), [](bool b) { return b; });
}

// A Back event presses Escape in Apply, so both sources arrive here.
bool Input::backPressed() { return GetKeyDown(KeyCode::Escape); }

float Input::GetAxis(std::string_view name) {
  switch (AxisIndex(name)) {
    case 0: return S().axisH;
    case 1: return S().axisV;
    default: return 0;
  }
}

float Input::GetAxisRaw(std::string_view name) {
  switch (AxisIndex(name)) {
    case 0: return RawHorizontal();
    case 1: return RawVertical();
    default: return 0;
  }
}

// Held keys are untouched: GetAxisRaw still reads them, and the smoothed axes climb again from 0
// at the next Input phase.
void Input::ResetInputAxes() { S().axisH = S().axisV = 0; }

}  // namespace engine
