// One whole level attempt headless: load the template, build through the HUD, hold Go to the finish. The bot plays
// its attempts on one engine per level, each a retry's reload of the level (OneEngine); with --fresh-engines it
// makes a new engine per attempt (FreshEngine, the engine's making and ending untimed). "sim_per_wall" is simulated
// seconds per wall second (target: at least 400).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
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

std::unique_ptr<engine::Engine> MakeEngine(const std::filesystem::path& data) {
  engine::EngineConfig cfg;
  cfg.assetsDir = GAPCAR_ASSETS_DIR;
  cfg.dataDir = data;
  cfg.clock = std::make_unique<engine::FixedFrameClock>(0.02);
  cfg.consoleLog = false;
  return std::make_unique<engine::Engine>(std::move(cfg));
}

// Level 5 with the build the bot found winning it: two platforms and three small tyres where the pop-up puts them.
bot::Addition Level5Build() {
  bot::Addition build;
  build.platforms = 2;
  build.tyreButtons = {0, 0, 0};
  build.tyreSizes = {0, 0, 0};
  build.layout = bot::Layout::FirstFree;
  return build;
}

struct Tally {
  double simulated = 0;
  double wins = 0;
  void Add(const bot::AttemptResult& r) {
    simulated += r.simSeconds;
    if (r.kind == bot::AttemptResult::Kind::Won) ++wins;
  }
  void Report(benchmark::State& state) const {
    state.counters["sim_per_wall"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["sim_seconds"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
    state.counters["won"] = benchmark::Counter(wins, benchmark::Counter::kAvgIterations);
  }
};

void Prepare() {
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::Draw2D::SetRecording(false);
}

void BM_WinningAttemptLevel5FreshEngine(benchmark::State& state) {
  Prepare();
  const std::filesystem::path data = ScratchDir();
  const bot::Addition build = Level5Build();
  Tally tally;
  // The first attempt of a process differs (process-wide first-start flags of the game); the bot's careless
  // attempt plays that part, so the bench plays it too, untimed.
  {
    auto first = MakeEngine(data);
    bot::LevelBot(*first, 5).Play({}, true);
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto fresh = MakeEngine(data);
    state.ResumeTiming();
    tally.Add(bot::LevelBot(*fresh, 5).Play({build}));
    state.PauseTiming();
    fresh.reset();
    state.ResumeTiming();
  }
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  tally.Report(state);
}
BENCHMARK(BM_WinningAttemptLevel5FreshEngine)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_WinningAttemptLevel5OneEngine(benchmark::State& state) {
  Prepare();
  const std::filesystem::path data = ScratchDir();
  const bot::Addition build = Level5Build();
  Tally tally;
  {
    auto engine = MakeEngine(data);
    bot::LevelBot player(*engine, 5);
    // The bot's careless attempt comes first on the level's engine; untimed here too.
    player.Play({}, true);
    for (auto _ : state) tally.Add(player.Play({build}));
  }
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  tally.Report(state);
}
BENCHMARK(BM_WinningAttemptLevel5OneEngine)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
