#pragma once
/// One finger on the screen as the game reads it for a frame.
#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase {
  Began,       ///< the finger touched the screen this frame
  Moved,       ///< it moved this frame
  Stationary,  ///< it is down and did not move this frame
  Ended,       ///< it left the screen this frame (its last frame)
  Canceled,    ///< the system took it away (focus loss); its last frame
};

struct Touch {
  /// Small id, stable while the finger is down: the lowest id not held by another finger when it began.
  int fingerId = 0;
  /// Screen pixels, origin at the bottom-left corner.
  Vec2 position;
  /// Where it was when it began.
  Vec2 rawPosition;
  /// Movement since the previous frame.
  Vec2 deltaPosition;
  /// Seconds since the previous change of position (0 on the frame it began).
  float deltaTime = 0;
  TouchPhase phase = TouchPhase::Began;
  /// Quick taps near one place in a row count up (1 for a single tap).
  int tapCount = 1;
};

}  // namespace engine
