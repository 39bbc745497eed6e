#pragma once
/// Pointer helpers for tests and scripts: touches go through the real input path (InputSystem::Feed), so the event
/// system, the input state and game code see exactly what a finger would do.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Core.h"

namespace engine::testing {

/// The whole frames a wait of `seconds` runs: a fixed count (the clock's nominal frame), so a wait late in a long
/// run is as long as the same wait at its start. At least one frame for any wait above zero.
int64_t FramesFor(Engine& engine, double seconds);

/// Where a touch on an object lands: the centre of a UI element's screen rectangle (clipped by its masks), or the
/// main camera's screen point of any other object's position. Empty (with `why` set) when the object is inactive,
/// off every enabled canvas and camera, or behind the camera.
std::optional<Vec2> ScreenPointOf(GameObject* go, std::string* why = nullptr);

/// The topmost UI object catching touches at a screen point, or nullptr.
GameObject* TopmostUIAt(Vec2 screenPoint);

/// One finger. Each call feeds its events and runs the frames it needs, so the press or release has been
/// delivered when it returns.
class Pointer {
 public:
  explicit Pointer(Engine& engine, int finger = 0);
  ~Pointer();

  /// Puts the finger down and runs one frame.
  void Down(Vec2 p);
  /// Moves the held finger and runs one frame.
  void Move(Vec2 p);
  /// Lifts the finger where it is and runs one frame.
  void Up();
  /// Down, then up one frame later.
  void Tap(Vec2 p);
  /// Down, `seconds` of frames, then up.
  void Hold(Vec2 p, double seconds);
  /// Down at `from`, moves in a straight line to `to` over `seconds` (one move per frame), then up.
  void Drag(Vec2 from, Vec2 to, double seconds = 0.3);

  /// The same on an object's screen point (see ScreenPointOf); false with `why` set when it has none.
  bool Tap(GameObject* go, std::string* why = nullptr);
  bool Down(GameObject* go, std::string* why = nullptr);
  bool Hold(GameObject* go, double seconds, std::string* why = nullptr);

  /// Called after every frame the pointer runs (a window presents it there).
  void SetAfterFrame(std::function<void()> f) { m_afterFrame = std::move(f); }

  bool held() const { return m_down; }
  Vec2 position() const { return m_pos; }

 private:
  void Frame();
  /// Hands one touch event of this finger to the input system (it is read on the next frame).
  void Feed(int type, Vec2 p) const;
  void Run(double seconds);

  Engine& m_engine;
  std::function<void()> m_afterFrame;
  int m_finger;
  bool m_down = false;
  Vec2 m_pos;
};

}  // namespace engine::testing
