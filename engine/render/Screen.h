#pragma once
/// The size of the surface the game draws on, in pixels. The platform layer sets it when the window opens
/// or is resized; headless runs see a 1080 × 1920 phone screen. It is process-wide state (one screen per
/// process); tests that change it put it back.
namespace engine {

struct Screen {
  /// Drawable width in pixels (high-DPI pixels, not window points).
  static int width();
  static int height();
  /// Dots per inch of the display, or the headless default (a 5-inch 1080p phone).
  static float dpi();
  /// Set by the platform layer (and tests): pixels and dots per inch.
  static void SetResolution(int width, int height, float dpi);
  /// The headless defaults, 1080 × 1920 at 441 dpi.
  static void ResetToDefault();

  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 1920;
  static constexpr float kDefaultDpi = 441.0f;
};

}  // namespace engine
