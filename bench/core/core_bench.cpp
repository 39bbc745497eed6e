// Engine core costs: instantiation, scene reloads, idle frames, delayed calls and routines.
#include <benchmark/benchmark.h>

#include <fstream>

#include "engine/core/Core.h"
#include "engine/core/Scheduler.h"
#include "engine/testing/TestGame.h"

using namespace engine;

namespace {

// Avoids GCC 12's false -Wrestrict on "literal" + std::to_string().
std::string Named(const char* prefix, int i) {
  std::string s = prefix;
  s += std::to_string(i);
  return s;
}

// It has no Update, so a frame over many of these shows what mere presence costs; its counterpart
// with an Update is Ticking.
class Idle : public Behaviour {
 public:
  float speed = 1;
  int count = 0;
  Ref<GameObject> target;
  void Tick() { ++count; }
  Routine Wait() {
    // The loop has no exit: the routine stays suspended for 1000 s of game time at a stretch,
    // which keeps it pending through a benchmark.
    for (;;) co_await WaitForSeconds(1000.0f);
  }
};

class Ticking : public Behaviour {
 public:
  int n = 0;
  void Update() override { ++n; }
};

// A tree of `count` objects, each with an Idle component referring to its parent.
nlohmann::json Tree(int count, int fanout) {
  std::vector<nlohmann::json> nodes;
  nodes.resize(size_t(count));
  // Runs from the last index down because the children of i have larger indices and must be
  // finished before i takes them in.
  for (int i = count - 1; i >= 0; --i) {
    nlohmann::json n = {{"name", Named("N", i)}, {"position", {i * 0.1, 0, 0}},
                        {"components", {{{"type", "Idle"}, {"speed", 2.0}}}}};
    nlohmann::json kids = nlohmann::json::array();
    for (int k = 1; k <= fanout; ++k) {
      int c = i * fanout + k;
      // Heap numbering gives each node but 0 exactly one parent, so moving it out is fine. With
      // 1000 nodes and fanout 4, node 249 asks for 997 to 1000 and the last is dropped.
      if (c < count) kids.push_back(std::move(nodes[size_t(c)]));
    }
    if (!kids.empty()) n["children"] = std::move(kids);
    nodes[size_t(i)] = std::move(n);
  }
  // Every other node has been moved into this one by now. The count must be at least 1.
  return nodes[0];
}

std::filesystem::path MakeAssets() {
  auto dir = std::filesystem::temp_directory_path() / "gapcar-bench-core";
  std::filesystem::create_directories(dir / "prefabs");
  std::filesystem::create_directories(dir / "scenes");
  std::ofstream(dir / "project.json") << R"({"tags": ["Untagged"], "scenes": ["Big"]})";
  std::ofstream(dir / "prefabs" / "Thousand.json") << Tree(1000, 4).dump();
  for (int n : {2000, 8000, 32000}) std::ofstream(dir / "prefabs" / Named("Tree", n).append(".json")) << Tree(n, 4).dump();
  nlohmann::json scene = {{"scene", "Big"}, {"objects", {Tree(1000, 4), Tree(1000, 4)}}};
  // Both trees come with a root called N0; renaming one keeps the two roots apart.
  scene["objects"][1]["name"] = "Second";
  std::ofstream(dir / "scenes" / "Big.json") << scene.dump();
  return dir;
}

testing::TestGameOptions Options() {
  // The static makes the files once per process, on the first call; later benchmarks reuse them.
  static auto dir = MakeAssets();
  testing::TestGameOptions o;
  o.assetsDir = dir;
  return o;
}

void BM_InstantiateAndDestroy1000(benchmark::State& state) {
  testing::TestGame game(Options());
  game.NewScene();
  auto def = Resources::Load("Thousand");
  for (auto _ : state) {
    GameObject* go = Instantiate(*def);
    Destroy(go);
    // The frame is timed too, so work that Destroy leaves for it is counted.
    game.Frames(1);
  }
}
BENCHMARK(BM_InstantiateAndDestroy1000)->Unit(benchmark::kMillisecond);

// Destroying a tree must grow with its size, not its square (a level of many big copies took a minute).
void BM_DestroyTree(benchmark::State& state) {
  testing::TestGame game(Options());
  game.NewScene();
  // The argument picks the file: 2000 loads Tree2000, so each Arg needs a matching size in
  // MakeAssets.
  auto def = Resources::Load(Named("Tree", int(state.range(0))));
  for (auto _ : state) {
    state.PauseTiming();
    GameObject* go = Instantiate(*def);
    state.ResumeTiming();
    Destroy(go);
    game.Frames(1);
  }
  state.SetComplexityN(state.range(0));
}
// Each size is 4 times the last, so linear cost grows about 4 times per step and quadratic cost
// about 16 times.
BENCHMARK(BM_DestroyTree)->Arg(2000)->Arg(8000)->Arg(32000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_Reload2000ObjectScene(benchmark::State& state) {
  testing::TestGame game(Options());
  // Loaded once untimed, so that even the first timed load replaces a live scene.
  game.LoadScene("Big");
  for (auto _ : state) {
    SceneManager::LoadScene("Big");
    game.Frames(1);
  }
  state.counters["objects"] = double(SceneManager::GetActiveScene()->objects().size());
}
BENCHMARK(BM_Reload2000ObjectScene)->Unit(benchmark::kMillisecond);

void BM_FrameWith1000IdleComponents(benchmark::State& state) {
  testing::TestGame game(Options());
  game.NewScene();
  for (int i = 0; i < 1000; ++i) game.Spawn(Named("I", i))->AddComponent<Idle>();
  // Untimed frames keep the components' first-frame work out of the figures.
  game.Frames(2);
  for (auto _ : state) game.Frames(1);
}
BENCHMARK(BM_FrameWith1000IdleComponents)->Unit(benchmark::kMicrosecond);

void BM_FrameWith1000Updates(benchmark::State& state) {
  testing::TestGame game(Options());
  game.NewScene();
  for (int i = 0; i < 1000; ++i) game.Spawn(Named("U", i))->AddComponent<Ticking>();
  game.Frames(2);
  for (auto _ : state) game.Frames(1);
}
BENCHMARK(BM_FrameWith1000Updates)->Unit(benchmark::kMicrosecond);

void BM_FrameWith10000PendingCallsAnd10000Routines(benchmark::State& state) {
  testing::TestGame game(Options());
  game.NewScene();
  std::vector<Idle*> idles;
  for (int i = 0; i < 100; ++i) idles.push_back(game.Spawn(Named("R", i))->AddComponent<Idle>());
  game.Frames(1);
  for (int i = 0; i < 10000; ++i) {
    Idle* b = idles[size_t(i % 100)];
    // Delays run from 1000 s to 10999 s, so nothing comes due while the run simulates less than
    // 1000 s. Each of the 100 components gets 100 calls and 100 routines.
    b->Invoke("Tick", 1000.0f + float(i));
    b->StartCoroutine(b->Wait());
  }
  for (auto _ : state) game.Frames(1);
  state.counters["routines"] = double(game.engine().routines().Size());
}
BENCHMARK(BM_FrameWith10000PendingCallsAnd10000Routines)->Unit(benchmark::kMicrosecond);

void BM_Schedule10000DelayedCalls(benchmark::State& state) {
  testing::TestGame game(Options());
  game.NewScene();
  Idle* b = game.Spawn("S")->AddComponent<Idle>();
  game.Frames(1);
  for (auto _ : state) {
    // Delays cycle through 0 to 0.049 s, 200 calls on each, all within the 0.1 s that follows, so
    // no backlog builds up between iterations.
    for (int i = 0; i < 10000; ++i) b->Invoke("Tick", 0.001f * float(i % 50));
    game.Seconds(0.1);  // all due: they run
  }
}
BENCHMARK(BM_Schedule10000DelayedCalls)->Unit(benchmark::kMillisecond);

}  // namespace

// These names are what the strings elsewhere rely on: "speed" in the JSON from Tree and "Tick" in
// the Invoke calls. Renaming one means changing both.
GAPCAR_REFLECT(Idle, engine::Behaviour) {
  t.Field("speed", &Idle::speed).Field("target", &Idle::target).Method("Tick", &Idle::Tick);
}
GAPCAR_REFLECT(Ticking, engine::Behaviour) {}

BENCHMARK_MAIN();
