#pragma once
/// The game's view of touch, mouse and keyboard for the current frame. State changes only at the frame's
/// Input phase (see InputEvent.h), so a "Down" or "Up" reads true for exactly one frame and touch phases
/// advance frame by frame: Began, then Moved or Stationary, then Ended (or Canceled) for one frame.
///
/// The input state is process-wide (one player, one screen); each engine starts it afresh.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

struct Input {
  /// Fingers on the screen this frame, including those that ended this frame.
  static int touchCount();
  /// Touch i (0 ≤ i < touchCount) in the order the fingers began. A bad index logs a warning and gives a
  /// Canceled touch at (0, 0), which no press or drag test takes for a finger.
  static Touch GetTouch(int i);
  /// All touches of this frame, as GetTouch gives them.
  static std::vector<Touch> touches();
  /// When off, only the first finger is reported; fingers that begin while one is down are ignored.
  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool on);
  /// When on (the default), the left mouse button acts as one finger, so a desktop player uses the mouse
  /// as the finger.
  static bool mouseAsTouch();
  static void SetMouseAsTouch(bool on);
  /// When on (the default), the first real finger also drives mouse button 0 and mousePosition, as phones do.
  static bool simulateMouseWithTouches();
  static void SetSimulateMouseWithTouches(bool on);

  /// Mouse buttons: 0 left, 1 right, 2 middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  /// Screen pixels, origin at the bottom-left corner; z is 0.
  static Vec3 mousePosition();

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  /// Any key or mouse button held / pressed this frame.
  static bool anyKey();
  static bool anyKeyDown();
  /// The device's back key (Escape on a desktop) went down this frame.
  static bool backPressed();

  /// "Horizontal" (left/right arrows, A/D) or "Vertical" (down/up arrows, S/W) in −1..1, smoothed as engines
  /// do: towards a held direction at 3 per second, back to 0 at 3 per second when released, and through 0
  /// at once when the direction reverses. An unknown axis name logs an error once and reads 0.
  static float GetAxis(std::string_view axisName);
  /// The same axes unsmoothed: −1, 0 or 1.
  static float GetAxisRaw(std::string_view axisName);
  /// Puts the smoothed axes back to 0 (a scene change, a pause menu).
  static void ResetInputAxes();
};

}  // namespace engine
