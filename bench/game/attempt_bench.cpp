// One whole level attempt headless: load the template, build through the HUD, hold Go to the finish. The bot plays
// its attempts on one engine per level, each a retry's reload of the level (OneEngine); with --fresh-engines it
// makes a new engine per attempt (FreshEngine, the engine's making and ending untimed). "sim_per_wall" is simulated
// seconds per wall second (target: at least 400).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <ctime>
#include <string>
#include <vector>

#include <valgrind/callgrind.h>

#include "app/bot/LevelBot.h"
#include "engine/core/Core.h"
#include "engine/render/Draw2D.h"
#include "engine/testing/UiDriver.h"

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

// A retry as the player does it: the starting car has lost, the failure panel's Retry is tapped, the play scene
// reloads and the saved car rebuilds itself. Timed on the thread's CPU clock (the host is shared; wall time carries
// other people's work): the tap's frames and every frame up to the rebuild (0.4 s of game time), one figure per
// retry ("retry_ms"); "reload_ms" is the slowest of those frames, the reload itself. Losing again for the next
// retry (Go held until the panel is back) is untimed. GAPCAR_RETRY_FRAMES=1 prints the frames of the first retry;
// under callgrind (--collect-atstart=no) only the timed frames are collected.
double ThreadMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

void BM_Retry(benchmark::State& state) {
  Prepare();
  const int level = int(state.range(0));
  const std::filesystem::path data = ScratchDir();
  {
    auto engine = MakeEngine(data);
    bot::LevelBot player(*engine, level);
    const bot::AttemptResult lost = player.Play({}, true, {.path = bot::Timeline::Path::Starter});
    if (lost.kind != bot::AttemptResult::Kind::Lost) {
      state.SkipWithError(("the starting car did not lose: " + lost.why).c_str());
      return;
    }
    engine::testing::Pointer finger(*engine);
    auto runUntil = [&](const std::function<bool()>& pred, double seconds) {
      const double until = engine->unscaledTime() + seconds;
      while (!pred()) {
        if (engine->unscaledTime() >= until) return false;
        engine->Frame();
      }
      return true;
    };
    bool printFrames = std::getenv("GAPCAR_RETRY_FRAMES") != nullptr;
    std::vector<double> retries, reloads;
    const int64_t window = engine::testing::FramesFor(*engine, 0.4);
    for (auto _ : state) {
      if (!runUntil([] { return bot::ControlReady("Retry"); }, 20)) {
        state.SkipWithError("the failure panel's Retry never came");
        break;
      }
      engine::GameObject* retry = engine::GameObject::Find("Retry");
      double slowest = 0;
      int frame = 0;
      CALLGRIND_TOGGLE_COLLECT;
      const double t0 = ThreadMs();
      double last = t0;
      auto lap = [&] {
        const double now = ThreadMs();
        slowest = std::max(slowest, now - last);
        if (printFrames) std::fprintf(stderr, "  frame %d: %.3f ms\n", frame, now - last);
        ++frame;
        last = now;
      };
      finger.SetAfterFrame(lap);
      if (!finger.Tap(retry)) {
        CALLGRIND_TOGGLE_COLLECT;
        state.SkipWithError("Retry cannot be tapped");
        break;
      }
      finger.SetAfterFrame({});
      for (int64_t i = 0; i < window; ++i) {
        engine->Frame();
        lap();
      }
      CALLGRIND_TOGGLE_COLLECT;
      printFrames = false;
      state.SetIterationTime((last - t0) / 1000.0);
      retries.push_back(last - t0);
      reloads.push_back(slowest);
      state.PauseTiming();
      // Lose again where the game stands: the bot waits out the rebuild and holds Go with the starting car.
      const bot::AttemptResult again = player.Play({}, true, {.path = bot::Timeline::Path::Continue});
      const bool ok = again.kind == bot::AttemptResult::Kind::Lost;
      state.ResumeTiming();
      if (!ok) {
        state.SkipWithError("the rebuilt car did not lose again");
        break;
      }
    }
    auto median = [](std::vector<double> v) {
      if (v.empty()) return 0.0;
      std::sort(v.begin(), v.end());
      return v[v.size() / 2];
    };
    state.counters["retry_ms_min"] = retries.empty() ? 0 : *std::min_element(retries.begin(), retries.end());
    state.counters["retry_ms_median"] = median(retries);
    state.counters["reload_ms_min"] = reloads.empty() ? 0 : *std::min_element(reloads.begin(), reloads.end());
    state.counters["reload_ms_median"] = median(reloads);
  }
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_Retry)->ArgName("level")->Arg(3)->Arg(12)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
