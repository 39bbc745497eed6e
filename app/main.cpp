// gapcar: build a car, hold Go, cross the gaps.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <iostream>

#include <spdlog/spdlog.h>

#include "app/AppOptions.h"
#include "app/GameStart.h"
#include "app/InstallPaths.h"
#include "game/flow/LevelStart.h"
#include "engine/core/Core.h"
#include "engine/core/Log.h"
#include "engine/core/QuitSignal.h"
#include "engine/net/Http.h"
#ifdef GAPCAR_HAS_PLATFORM
#include "engine/platform/Platform.h"
#include "engine/render/RenderDevice.h"
#endif
#ifdef GAPCAR_HAS_SCRIPTS
#include "engine/render/Draw2D.h"
#include "engine/testing/ScriptRunner.h"
#endif

#if defined(GAPCAR_HAS_PLATFORM) && defined(GAPCAR_HAS_SCRIPTS)
namespace {
/// Sleeps what is left of a frame of `seconds` since the previous call, so a watched script plays at its pace.
void PaceToRealTime(double seconds) {
  using Clock = std::chrono::steady_clock;
  static Clock::time_point last = Clock::now();
  const Clock::time_point due = last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  const Clock::time_point now = Clock::now();
  if (due > now) std::this_thread::sleep_until(due);
  last = std::max(due, now);
}
}  // namespace
#endif

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::ParseResult parsed = app::ParseArgs(args, app::DefaultConfigFile());
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "gapcar: %s\n%s", parsed.error.c_str(), app::Usage().c_str());
    return 2;
  }
  const app::AppOptions& o = parsed.options;
  if (o.help) {
    std::cout << app::Usage();
    return 0;
  }
  if (o.version) {
    std::cout << "gapcar " << app::Version() << '\n';
    return 0;
  }
  engine::InstallQuitSignals();
  engine::Log::InstallCrashHandler();

  // Automated runs (scripts, headless) keep to the loopback, so they never wait on the outside world; a player's
  // game reaches its services. Their frames outrun the wall clock, so they take each answer in lockstep.
  if (o.script || o.headless) {
    engine::net::SetDefaultReach(engine::net::Reach::LoopbackOnly);
    engine::net::SetDefaultLockstep(true);
  }
  engine::EngineConfig cfg;
  cfg.assetsDir = o.assetsDir.empty() ? app::InstalledAssetsDir() : o.assetsDir;
  if (cfg.assetsDir.empty()) {
    std::fprintf(stderr, "gapcar: the game's content is not installed beside the executable; give --assets DIR\n");
    return 1;
  }
  cfg.dataDir = o.dataDir.empty() ? app::DefaultDataDir() : o.dataDir;
  const bool windowed = o.script ? o.window : (!o.headless && !o.screenshot);
  cfg.headless = !windowed;
  // A script runs on exact frames in a window too, so it plays as it does headless.
  if (windowed && !o.script) cfg.clock = std::make_unique<engine::RealTimeClock>();
  engine::Engine engine(std::move(cfg));
  spdlog::info("gapcar starting; data in {}", engine.dataDir().string());
#ifdef GAPCAR_HAS_SCRIPTS
  // Nobody sees a headless frame: the UI keeps laying out and taking touches but builds no drawing, except in the
  // frames a script keeps as pictures.
  const bool unseen = !windowed && !o.screenshot;
  if (unseen) engine::Draw2D::SetRecording(false);
#endif

  // A level by number is played in the play scene, reached as the map's start reaches it: the same game as a
  // player's, HUD and managers included.
  auto startLevel = [&engine](int level, std::string& error) { return StartLevelInPlayScene(engine, level, error); };

#ifdef GAPCAR_HAS_SCRIPTS
  if (o.script) {
    engine::testing::ScriptOptions so;
    so.startLevel = startLevel;
#ifdef GAPCAR_HAS_PLATFORM
    engine::platform::WindowOptions wo;
    wo.offscreen = !o.window;
    wo.icon = engine.assetsDir() / "sprites/AppIcon.png";
    std::unique_ptr<engine::platform::FrameSurface> surface;
    if (o.window) {
      surface = std::make_unique<engine::platform::FrameSurface>(wo);
      if (!surface->ok()) return 1;
      so.afterFrame = [&] {
        surface->Present(engine);
        PaceToRealTime(engine.clock().NominalFrameSeconds());
      };
    }
    so.screenshot = [&](const std::filesystem::path& file, std::string& error) {
      if (!surface) surface = std::make_unique<engine::platform::FrameSurface>(wo);
      engine::Draw2D::SetRecording(true);
      const bool saved = surface->SaveFrame(engine, file, error);
      // Offscreen, only the kept frames are drawn: a script with pictures runs nearly as fast as one without.
      if (!o.window) engine::RenderDevice::SetEnabled(false);
      if (unseen) engine::Draw2D::SetRecording(false);
      return saved;
    };
#endif
    const int status = engine::testing::RunScript(engine, *o.script, so);
    if (int sig = engine::QuitSignal()) return 128 + sig;
    return status;
  }
#else
  if (o.script) {
    spdlog::error("this build has no script runner");
    return 2;
  }
#endif

  if (o.level) {
    std::string error;
    if (!startLevel(*o.level, error)) {
      spdlog::error("{}", error);
      return 1;
    }
  } else if (o.scene.empty()) {
    if (!StartGame(engine)) return 1;
  } else if (!engine.LoadSceneNow(o.scene)) {
    spdlog::error("the start scene \"{}\" cannot be loaded", o.scene);
    return 1;
  }

#ifdef GAPCAR_HAS_PLATFORM
  engine::platform::WindowOptions wo;
  wo.icon = engine.assetsDir() / "sprites/AppIcon.png";
  if (o.screenshot) {
    wo.offscreen = true;
    return engine::platform::RunScreenshot(engine, *o.screenshot, o.screenshotAt, wo);
  }
  if (windowed) {
    // Start-up timing (bench_render_figures): one line on stdout when the first frame is on screen.
    if (std::getenv("GAPCAR_MARK_FIRST_PRESENT")) {
      wo.onPresented = [marked = false]() mutable {
        if (marked) return;
        marked = true;
        std::fputs("first frame presented\n", stdout);
        std::fflush(stdout);
      };
    }
    return engine::platform::RunWindowed(engine, wo);
  }
#else
  if (o.screenshot || windowed) {
    spdlog::error("this build has no window support");
    return 1;
  }
#endif
  const double seconds = o.seconds.value_or(5.0);
  while (engine.unscaledTime() + 1e-9 < seconds && !engine.QuitRequested()) engine.Frame();
  if (int sig = engine::QuitSignal()) {
    spdlog::info("stopped by signal {} after {} frames", sig, engine.frameCount());
    return 128 + sig;
  }
  spdlog::info("ran {} s of game time headless ({} frames)", seconds, engine.frameCount());
  return 0;
}
