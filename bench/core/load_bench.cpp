// Loading a level made of many copies of one prefab, as the level loader does it: the file parsed and checked,
// its objects made and switched on, and the first frame (starts, the physics world taking them in). The copies
// sit side by side under one course object, named alike, as content copies them. Complexity() fits the growth in
// N: it must stay linear (a per-copy search of the whole level made 200 copies take a minute).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/testing/TestGame.h"

using namespace engine;

namespace {

std::string ManyCopies(const char* prefab, int n) {
  std::string s = R"({"scene": "Many", "objects": [{"name": "Level", "children": [{"name": "Course", "children": [)";
  for (int i = 0; i < n; ++i) {
    if (i) s += ",";
    s += R"({"prefab": ")";
    s += prefab;
    s += R"(", "position": [)";
    s += std::to_string(i * 5);
    s += ", 0, 0]}";
  }
  s += "]}]}]}";
  return s;
}

void LoadCopies(benchmark::State& state, const char* prefab) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  testing::TestGameOptions options;
  options.assetsDir = GAPCAR_ASSETS_DIR;
  testing::TestGame game(options);
  const int n = int(state.range(0));
  const std::string text = ManyCopies(prefab, n);
  Engine& e = game.engine();
  size_t objects = 0;
  for (auto _ : state) {
    std::vector<std::string> errors;
    auto def = e.prefabs().Parse(text, "Many.json", errors);
    if (!def) {
      state.SkipWithError(errors.empty() ? "refused" : errors.front().c_str());
      break;
    }
    e.UnloadAllScenesNow();
    Scene* scene = e.CreateScene("Many");
    InstantiateDef(*def, scene, nullptr, errors);
    game.Frames(1);
    objects = scene->objects().size();
    state.PauseTiming();
    e.UnloadAllScenesNow();
    state.ResumeTiming();
  }
  state.counters["objects"] = double(objects);
  state.SetComplexityN(n);
}

void BM_LoadTables(benchmark::State& state) { LoadCopies(state, "Table"); }
void BM_LoadTyres(benchmark::State& state) { LoadCopies(state, "Tyre"); }
void BM_LoadCargo(benchmark::State& state) { LoadCopies(state, "CargoBlock"); }
BENCHMARK(BM_LoadTables)->Arg(50)->Arg(100)->Arg(200)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTyres)->Arg(50)->Arg(100)->Arg(200)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCargo)->Arg(50)->Arg(100)->Arg(200)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
