// One whole level attempt headless, as the bot plays it: load the template, build through the HUD, hold Go to
// the finish. "sim_per_wall" is simulated seconds per wall second (target: at least 400).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "app/bot/LevelBot.h"
#include "engine/core/Core.h"
#include "engine/render/Draw2D.h"

namespace {

std::filesystem::path ScratchDir() {
  std::error_code ec;
  const std::filesystem::path base =
      std::filesystem::exists("/dev/shm", ec) ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
  std::random_device rd;
  std::filesystem::path p = base / ("gapcar-attempt-bench-" + std::to_string(rd()));
  std::filesystem::create_directories(p, ec);
  return p;
}

// Level 6 with the build the bot found winning it: two platforms and three small tyres where the pop-up puts them.
void BM_WinningAttemptLevel6(benchmark::State& state) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::Draw2D::SetRecording(false);
  const std::filesystem::path data = ScratchDir();
  double simulated = 0;
  double wins = 0;
  auto makeEngine = [&data] {
    engine::EngineConfig cfg;
    cfg.assetsDir = GAPCAR_ASSETS_DIR;
    cfg.dataDir = data;
    cfg.clock = std::make_unique<engine::FixedFrameClock>(0.02);
    cfg.consoleLog = false;
    return std::make_unique<engine::Engine>(std::move(cfg));
  };
  bot::Addition build;
  build.platforms = 2;
  build.tyreButtons = {0, 0, 0};
  build.tyreSizes = {0, 0, 0};
  build.layout = bot::Layout::FirstFree;
  // The first attempt of a process differs (process-wide first-start flags of the game); the bot's careless
  // attempt plays that part, so the bench plays it too, untimed.
  {
    auto first = makeEngine();
    bot::LevelBot(*first, 6).Play({}, true);
  }
  for (auto _ : state) {
    // A fresh engine per attempt, as the bot plays them; making and ending it is not part of the attempt.
    state.PauseTiming();
    auto fresh = makeEngine();
    state.ResumeTiming();
    const bot::AttemptResult r = bot::LevelBot(*fresh, 6).Play({build});
    simulated += r.simSeconds;
    if (r.kind == bot::AttemptResult::Kind::Won) ++wins;
    state.PauseTiming();
    fresh.reset();
    state.ResumeTiming();
  }
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  state.counters["sim_per_wall"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["sim_seconds"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
  state.counters["won"] = benchmark::Counter(wins, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WinningAttemptLevel6)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
