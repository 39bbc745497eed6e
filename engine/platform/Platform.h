#pragma once
/// The window and the frame loop around the engine: an SDL2 window with an OpenGL ES 3 context (portrait
/// and resizable, high-DPI aware), SDL events handed to engine/input, and offscreen screenshots. The same
/// code path renders without a display when SDL's offscreen driver is used (Mesa's software GL).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace engine::platform {

struct WindowOptions {
  int width = 540, height = 960;
  std::string title = "gapcar";
  /// Render into a hidden offscreen surface (SDL_VIDEODRIVER=offscreen unless the variable says otherwise).
  bool offscreen = false;
  /// A PNG the window shows as its icon (the taskbar's, the title bar's); none when empty.
  std::filesystem::path icon;
  /// Called by RunWindowed right after each frame is shown (start-up timing, tests).
  std::function<void()> onPresented;
};

/// Runs the engine's frames in a window until it is closed or Engine::RequestQuit: SDL events → input,
/// engine.Frame(), which swaps as soon as its Render phase has drawn (Engine::SetFrameDrawnHook). Returns the process exit status (0, or 1 with a logged reason if no window/GL).
int RunWindowed(Engine& engine, const WindowOptions& o);

/// Offscreen: runs frames until game time `atSeconds`, then writes that frame as a PNG (stb_image_write),
/// returns 0 (1 with a logged reason on failure). Frames well before `atSeconds` simulate without drawing.
int RunScreenshot(Engine& engine, const std::filesystem::path& png, double atSeconds, const WindowOptions& o);

/// A hidden offscreen window with a GL context and the renderer started in it, for tests, benchmarks and
/// tools that draw engine frames and read them back (RenderDevice::ReadPixels). The screen size is set to
/// the drawable's. One at a time per process.
class OffscreenContext {
 public:
  OffscreenContext(int width, int height);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;
  /// False (with the reason logged) when no context could be made.
  bool ok() const { return m_ok; }

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
  bool m_ok = false;
};

/// A window (or an offscreen surface) that shows frames something else drives, as `gapcar --script` does.
class FrameSurface {
 public:
  explicit FrameSurface(const WindowOptions& o);
  ~FrameSurface();
  FrameSurface(const FrameSurface&) = delete;
  FrameSurface& operator=(const FrameSurface&) = delete;
  /// False (with the reason logged) when no surface could be made.
  bool ok() const { return m_ok; }
  /// Shows the frame just drawn and handles window events (closing the window asks the engine to quit).
  void Present(Engine& engine);
  /// Runs one more frame and writes it as a PNG; false with `error` set when it cannot.
  bool SaveFrame(Engine& engine, const std::filesystem::path& png, std::string& error);

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
  bool m_ok = false;
};

}  // namespace engine::platform
