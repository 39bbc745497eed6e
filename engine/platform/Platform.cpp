#include "engine/platform/Platform.h"

#include <SDL2/SDL.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/render/DriverAllocations.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"

#if GAPCAR_HAVE_INPUT
#include "engine/input/InputEvent.h"
#endif

namespace engine::platform {

namespace {

struct Window {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool vsync = false;
  ~Window() {
    render_detail::DriverAllocations driver;
    if (context) {
      RenderDevice::Shutdown();
      SDL_GL_DeleteContext(context);
    }
    if (window) SDL_DestroyWindow(window);
    // SDL video stays up for the rest of the process: quitting it unloads the GL driver, which cannot be
    // loaded again cleanly by every driver and leaves its allocations unattributable.
    // No drawable any more: headless runs that follow see the default phone screen.
    Screen::ResetToDefault();
  }
};

void UpdateSize(Window& w) {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(w.window, &ww, &wh);
  SDL_GL_GetDrawableSize(w.window, &dw, &dh);
  float ddpi = 0;
  int display = SDL_GetWindowDisplayIndex(w.window);
  if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0 || ddpi <= 0) {
    // No display to ask (offscreen): a desktop monitor's density times the high-DPI factor.
    ddpi = 96.0f * (ww > 0 ? float(dw) / float(ww) : 1.0f);
  }
  Screen::SetResolution(dw, dh, ddpi);
  RenderDevice::SetDrawableSize(dw, dh);
}

void SetIcon(SDL_Window* window, const std::filesystem::path& png) {
  int w = 0, h = 0, n = 0;
  stbi_uc* px = stbi_load(png.string().c_str(), &w, &h, &n, 4);
  if (!px) {
    // Content without an icon (a test's) is fine; an icon that does not decode is a content bug.
    std::error_code ec;
    if (std::filesystem::exists(png, ec)) spdlog::warn("no window icon: {}: {}", png.string(), stbi_failure_reason());
    return;
  }
  // Bytes R, G, B, A in memory, whatever the machine's byte order.
  if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(px, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32)) {
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  }
  stbi_image_free(px);
}

bool Open(const WindowOptions& o, Window& w) {
  render_detail::DriverAllocations driver;
  if (o.offscreen && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // engine/input turns touches into mouse input itself; SDL must not do it a second time.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    spdlog::error("no window: SDL video could not start ({})", SDL_GetError());
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= o.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  w.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(o.width, 1),
                              std::max(o.height, 1), flags);
  if (!w.window) {
    spdlog::error("no window: {} (video driver \"{}\")", SDL_GetError(), SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none");
    return false;
  }
  if (!o.icon.empty()) SetIcon(w.window, o.icon);
  w.context = SDL_GL_CreateContext(w.window);
  if (!w.context) {
    spdlog::error("no OpenGL ES 3 context: {}", SDL_GetError());
    return false;
  }
  SDL_GL_MakeCurrent(w.window, w.context);
  w.vsync = !o.offscreen && SDL_GL_SetSwapInterval(1) == 0;
  std::string err;
  if (!RenderDevice::Init(&err)) {
    spdlog::error("the renderer cannot start: {}", err);
    SDL_GL_DeleteContext(w.context);
    w.context = nullptr;
    return false;
  }
  UpdateSize(w);
  spdlog::info("window {}x{} ({}x{} pixels) on {}", o.width, o.height, Screen::width(), Screen::height(),
               SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?");
  return true;
}

#if GAPCAR_HAVE_INPUT
KeyCode MapKey(SDL_Keycode k) {
  if (k >= 32 && k < 127) {
    if (k >= 'A' && k <= 'Z') k += 'a' - 'A';
    return static_cast<KeyCode>(k);
  }
  switch (k) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    default: break;
  }
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(int(KeyCode::F1) + (k - SDLK_F1));
  return KeyCode::None;
}
#endif

/// Window points (origin top-left) to screen pixels (origin bottom-left).
Vec2 ToScreen(Window& w, float x, float y) {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(w.window, &ww, &wh);
  float sx = float(Screen::width()) / float(std::max(ww, 1)), sy = float(Screen::height()) / float(std::max(wh, 1));
  return {x * sx, float(Screen::height()) - y * sy};
}

/// Handles the window's events; false once the window was closed.
void PumpEvents(Engine& engine, Window& w) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
#if GAPCAR_HAVE_INPUT
    InputEvent in;
#endif
    switch (e.type) {
      case SDL_QUIT:
        engine.RequestQuit();
#if GAPCAR_HAVE_INPUT
        in.type = InputEvent::Quit;
        InputSystem::Feed(in);
#endif
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) UpdateSize(w);
        break;
#if GAPCAR_HAVE_INPUT
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
        if (b < 0) break;
        in.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::MouseDown : InputEvent::MouseUp;
        in.button = b;
        in.position = ToScreen(w, float(e.button.x), float(e.button.y));
        InputSystem::Feed(in);
        break;
      }
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        in.type = InputEvent::MouseMove;
        in.position = ToScreen(w, float(e.motion.x), float(e.motion.y));
        InputSystem::Feed(in);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION:
        in.type = e.type == SDL_FINGERDOWN ? InputEvent::TouchDown : e.type == SDL_FINGERUP ? InputEvent::TouchUp : InputEvent::TouchMove;
        in.fingerId = int64_t(e.tfinger.fingerId);
        // Finger positions are fractions of the window.
        in.position = {e.tfinger.x * float(Screen::width()), (1.0f - e.tfinger.y) * float(Screen::height())};
        InputSystem::Feed(in);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_AC_BACK) {
          if (e.type == SDL_KEYDOWN) {
            in.type = InputEvent::Back;
            InputSystem::Feed(in);
          }
          break;
        }
        in.key = MapKey(e.key.keysym.sym);
        if (in.key == KeyCode::None) break;
        in.type = e.type == SDL_KEYDOWN ? InputEvent::KeyDown : InputEvent::KeyUp;
        InputSystem::Feed(in);
        break;
#endif
      default:
        break;
    }
  }
}

struct FramePixels {
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  bool ok = false;
};

FramePixels ReadFrame() {
  FramePixels f;
  f.ok = RenderDevice::ReadPixels(f.rgba, f.width, f.height);
  return f;
}

/// Writes a frame read back as an opaque PNG.
bool WritePng(const std::filesystem::path& png, FramePixels frame, std::string& error) {
  if (!frame.ok) {
    error = "the frame could not be read back";
    return false;
  }
  std::vector<uint8_t>& rgba = frame.rgba;
  const int width = frame.width, height = frame.height;
  // The image is opaque; alpha left from blending would show as holes in viewers.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  std::error_code ec;
  if (png.has_parent_path()) std::filesystem::create_directories(png.parent_path(), ec);
  if (!stbi_write_png(png.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
    error = "cannot write the file";
    return false;
  }
  return true;
}

/// Reads the frame just drawn back and writes it as an opaque PNG.
bool WriteFramePng(const std::filesystem::path& png, std::string& error) { return WritePng(png, ReadFrame(), error); }

/// Clears the engine's frame-drawn hook when the loop that set it ends (it captures the loop's window).
struct FrameDrawnHook {
  Engine& engine;
  FrameDrawnHook(Engine& e, std::function<void()> hook) : engine(e) { engine.SetFrameDrawnHook(std::move(hook)); }
  ~FrameDrawnHook() { engine.SetFrameDrawnHook(nullptr); }
};

}  // namespace

int RunWindowed(Engine& engine, const WindowOptions& o) {
  Window w;
  if (!Open(o, w)) return 1;
  // Shown as soon as it is drawn: the splash's frame need not wait for the play scene it loads at the frame's end.
  FrameDrawnHook present(engine, [&w, &o] {
    {
      render_detail::DriverAllocations driver;
      SDL_GL_SwapWindow(w.window);
    }
    if (o.onPresented) o.onPresented();
  });
  const uint64_t freq = SDL_GetPerformanceFrequency();
  while (!engine.QuitRequested()) {
    uint64_t start = SDL_GetPerformanceCounter();
    PumpEvents(engine, w);
    if (engine.QuitRequested()) break;
    engine.Frame();
    if (!w.vsync) {
      // Without vertical sync (offscreen, some drivers) pace to 60 frames a second instead of spinning.
      double ms = double(SDL_GetPerformanceCounter() - start) * 1000.0 / double(freq);
      if (ms < 16.0) SDL_Delay(Uint32(16.0 - ms));
    }
  }
  return 0;
}

int RunScreenshot(Engine& engine, const std::filesystem::path& png, double atSeconds, const WindowOptions& o) {
  WindowOptions off = o;
  off.offscreen = true;
  Window w;
  if (!Open(off, w)) return 1;
  // Frames long before the moment only simulate; the last tenth of a second is drawn so every cache
  // (uploads, glyphs) is warm for the frame that is kept.
  bool drawn = false, last = false;
  auto isLast = [&] { return last || engine.unscaledTime() + 1e-9 >= atSeconds || engine.QuitRequested(); };
  // The kept frame is read back as soon as it is drawn, as a window would show it: before the frame's end and
  // the scene loads asked for in it.
  FramePixels kept;
  FrameDrawnHook readBack(engine, [&] {
    if (drawn && isLast()) kept = ReadFrame();
  });
  do {
    drawn = engine.unscaledTime() >= atSeconds - 0.1;
    RenderDevice::SetEnabled(drawn);
    engine.Frame();
  } while (!isLast());
  if (!drawn) {
    drawn = last = true;
    RenderDevice::SetEnabled(true);
    engine.Frame();
  }
  // Quit asked for after the frame was drawn: the frame as it stands.
  if (!kept.ok) kept = ReadFrame();
  std::string error;
  if (!WritePng(png, std::move(kept), error)) {
    spdlog::error("screenshot {}: {}", png.string(), error);
    return 1;
  }
  spdlog::info("screenshot {} at {:.2f} s of game time", png.string(), engine.unscaledTime());
  return 0;
}

struct OffscreenContext::Impl {
  Window window;
};

OffscreenContext::OffscreenContext(int width, int height) : m_impl(std::make_unique<Impl>()) {
  WindowOptions o;
  o.width = width;
  o.height = height;
  o.offscreen = true;
  m_ok = Open(o, m_impl->window);
}

OffscreenContext::~OffscreenContext() {
  m_impl.reset();
  Screen::ResetToDefault();
}

struct FrameSurface::Impl {
  Window window;
};

FrameSurface::FrameSurface(const WindowOptions& o) : m_impl(std::make_unique<Impl>()) { m_ok = Open(o, m_impl->window); }

FrameSurface::~FrameSurface() {
  m_impl.reset();
  Screen::ResetToDefault();
}

void FrameSurface::Present(Engine& engine) {
  if (!m_ok) return;
  render_detail::DriverAllocations driver;
  SDL_GL_SwapWindow(m_impl->window.window);
  PumpEvents(engine, m_impl->window);
}

bool FrameSurface::SaveFrame(Engine& engine, const std::filesystem::path& png, std::string& error) {
  if (!m_ok) {
    error = "no surface to draw on";
    return false;
  }
  RenderDevice::SetEnabled(true);
  engine.Frame();
  return WriteFramePng(png, error);
}

}  // namespace engine::platform
