// gapcar: build a car, hold Go, cross the gaps.
#include <cstdio>
#include <iostream>

#include <spdlog/spdlog.h>

#include "app/AppOptions.h"
#include "app/GameStart.h"
#include "engine/core/Core.h"
#ifdef GAPCAR_HAS_PLATFORM
#include "engine/platform/Platform.h"
#endif
#ifdef GAPCAR_HAS_SCRIPTS
#include "engine/testing/ScriptRunner.h"
#endif

#ifndef GAPCAR_ASSETS_DIR
#define GAPCAR_ASSETS_DIR "assets"
#endif

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::ParseResult parsed = app::ParseArgs(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "gapcar: %s\n%s", parsed.error.c_str(), app::Usage().c_str());
    return 2;
  }
  const app::AppOptions& o = parsed.options;
  if (o.help) {
    std::cout << app::Usage();
    return 0;
  }

  engine::EngineConfig cfg;
  cfg.assetsDir = o.assetsDir.empty() ? std::filesystem::path(GAPCAR_ASSETS_DIR) : o.assetsDir;
  cfg.dataDir = o.dataDir.empty() ? app::DefaultDataDir() : o.dataDir;
  const bool windowed = o.script ? o.window : (!o.headless && !o.screenshot);
  cfg.headless = !windowed;
  if (windowed) cfg.clock = std::make_unique<engine::RealTimeClock>();
  engine::Engine engine(std::move(cfg));
  spdlog::info("gapcar starting; data in {}", engine.dataDir().string());

  // Plays a level template on its own, in a fresh scene.
  auto startLevel = [&engine](int level, std::string& error) {
    const std::string name = "Level_" + std::to_string(level);
    engine.UnloadAllScenesNow();
    engine.CreateScene("Gameplay");
    if (!engine::Instantiate(engine::PrefabRef{name})) {
      error = "the level template \"" + name + "\" cannot be loaded";
      return false;
    }
    return true;
  };

#ifdef GAPCAR_HAS_SCRIPTS
  if (o.script) {
    engine::testing::ScriptOptions so;
    so.startLevel = startLevel;
#ifdef GAPCAR_HAS_PLATFORM
    engine::platform::WindowOptions wo;
    wo.offscreen = !o.window;
    std::unique_ptr<engine::platform::FrameSurface> surface;
    if (o.window) {
      surface = std::make_unique<engine::platform::FrameSurface>(wo);
      if (!surface->ok()) return 1;
      so.afterFrame = [&] { surface->Present(engine); };
    }
    so.screenshot = [&](const std::filesystem::path& file, std::string& error) {
      if (!surface) surface = std::make_unique<engine::platform::FrameSurface>(wo);
      return surface->SaveFrame(engine, file, error);
    };
#endif
    return engine::testing::RunScript(engine, *o.script, so);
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
  if (o.screenshot) {
    wo.offscreen = true;
    return engine::platform::RunScreenshot(engine, *o.screenshot, o.screenshotAt, wo);
  }
  if (windowed) {
    return engine::platform::RunWindowed(engine, wo);
  }
#else
  if (o.screenshot || windowed) {
    spdlog::error("this build has no window support");
    return 1;
  }
#endif
  const double seconds = o.seconds.value_or(5.0);
  engine.RunSeconds(seconds);
  spdlog::info("ran {} s of game time headless ({} frames)", seconds, engine.frameCount());
  return 0;
}
