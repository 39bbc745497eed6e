#pragma once
/// Phone features of the device the game runs on.
#include <functional>

namespace engine {

struct Handheld {
  /// Vibrates the phone briefly. Desktop builds have no motor: the call is logged. Every call is counted.
  static void Vibrate();
  /// How many times Vibrate was called since the process started (tests read the difference).
  static int VibrateCount();
  /// The platform layer's way to reach a real motor; an empty function restores logging.
  static void SetVibrateHandler(std::function<void()> handler);
};

}  // namespace engine
