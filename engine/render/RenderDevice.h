#pragma once
/// The GL side of the renderer as the platform layer drives it. The platform makes a GL ES 3 context
/// current, calls Init, tells it the drawable size, and runs engine frames; the render system draws each
/// frame into the default framebuffer during FramePhase::Render. Without Init (headless runs) nothing is
/// drawn and no GL call is made.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Counts of the last rendered frame.
struct RenderStats {
  int drawCalls = 0;
  int triangles = 0;
  int visibleRenderers = 0;
  int culledRenderers = 0;
  int shadowCasters = 0;
  int particles = 0;
  int batches2D = 0;
  double cpuMs = 0;  ///< time spent issuing the frame (excludes waiting for the GPU)
};

struct RenderDevice {
  /// Sets up GL state with the current context; false with `error` when GL ES 3 is missing. Each shader
  /// program is compiled on the first draw that needs it (a failure is logged then, once).
  static bool Init(std::string* error = nullptr);
  /// Frees every GL object (call with the context still current).
  static void Shutdown();
  static bool Available();
  /// Frames are skipped (no GL work) while disabled; simulation goes on.
  static void SetEnabled(bool enabled);
  static bool Enabled();
  /// The default framebuffer's size in pixels.
  static void SetDrawableSize(int width, int height);
  /// Multisampling of the scene (0 or 1 for none). By default 4 on a GPU and none on a software rasteriser,
  /// where it would double the frame; GAPCAR_MSAA overrides the default at Init.
  static void SetSamples(int samples);
  /// Side of the square shadow map in texels (2048 by default, 1024 on a software rasteriser).
  static void SetShadowMapSize(int size);
  /// Reads the last drawn frame back: RGBA rows from the top.
  static bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
  static const RenderStats& lastStats();
  /// Waits until GL has finished drawing (benchmarks time whole frames with it).
  static void Finish();
  /// Renders one frame now (the render system calls this; benchmarks may too).
  static void RenderFrame();
};

}  // namespace engine
