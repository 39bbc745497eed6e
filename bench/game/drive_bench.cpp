// One drive step through the whole game: level 3 with every component of the template live (car hub, parts,
// wheels, camera, HUD, course), a car of two platforms and five tyres built through the HUD, and Go held. Each
// iteration is one 0.02 s frame, which runs exactly one fixed step of the drive. The car is put back at the start
// before it reaches the finish, so every timed step is one of a car on its way.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/game/DrivingLevel.h"

namespace {

using bench::DrivingLevel;

void BM_DriveStepLevel3(benchmark::State& state) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto level = std::make_unique<DrivingLevel>();
  if (!level->ok()) {
    state.SkipWithError("level 3 did not load, build or start driving");
    return;
  }
  int64_t steps = 0;
  for (auto _ : state) {
    if (!level->driving()) {
      // Before the finish line the car goes back to the start; that is not part of a step.
      state.PauseTiming();
      level->Rewind();
      state.ResumeTiming();
    }
    level->Step();
    ++steps;
  }
  state.counters["steps_per_s"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DriveStepLevel3)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
