// The UI's per-frame cost: a synthetic canvas of 500 elements (layout, a hit test and the draw-list build), the
// game's own HUD of level 3 (one frame of the UI: the input pass and the drawing, with the heap allocations it
// makes), a headless frame of level 3 with the 2D list recorded and not, and a headless frame of the level map.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <random>

#include "engine/core/Core.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestGame.h"
#include "engine/ui/UI.h"
#ifdef GAPCAR_BENCH_HAS_GAME
#include "game/flow/LevelStart.h"
#endif

// GCC sees the malloc inside operator new once inlined and warns on the matching delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// Every heap allocation of the program is counted, so a benchmark can report how many one frame makes.
namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;

namespace {

/// Repeated runs report their minimum beside the median (a noisy shared host).
double MinOf(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

/// 25 rows, each a sliced panel with a horizontal layout of 18 buttons and a label: 500 elements.
struct Hud {
  testing::TestGame game;
  EventSystem* es = nullptr;
  int elements = 0;

  Hud() {
    Screen::ResetToDefault();
    game.NewScene();
    GameObject* canvas = game.Spawn("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    SpritePtr panel = SpriteLibrary::FromTexture(TextureLibrary::White(), "Panel", {16, 16, 16, 16});
    for (int r = 0; r < 25; ++r) {
      GameObject* row = game.Spawn("Row", canvas->transform());
      auto* rt = row->AddComponent<RectTransform>();
      rt->SetAnchors({0, 1}, {1, 1});
      rt->SetPivot({0.5f, 1});
      rt->SetSizeDelta({-40, 70});
      rt->SetAnchoredPosition({0, -20.0f - 75.0f * float(r)});
      auto* bg = row->AddComponent<Image>();
      bg->sprite = panel;
      bg->type = Image::Type::Sliced;
      auto* group = row->AddComponent<HorizontalLayoutGroup>();
      group->padding = {10, 10, 5, 5};
      group->spacing = 4;
      group->childControlWidth = group->childControlHeight = true;
      ++elements;
      for (int c = 0; c < 18; ++c) {
        GameObject* cell = game.Spawn("Cell", row->transform());
        cell->AddComponent<RectTransform>();
        auto* img = cell->AddComponent<Image>();
        img->color = Color::Hex(c % 2 ? 0x2f9bff : 0xffc83d);
        img->cornerRadius = c % 3 == 0 ? 12 : 0;
        cell->AddComponent<Button>();
        ++elements;
      }
      GameObject* label = game.Spawn("Label", row->transform());
      auto* lrt = label->AddComponent<RectTransform>();
      lrt->SetAnchors({0, 0}, {1, 1});
      lrt->SetSizeDelta({0, 0});
      label->AddComponent<LayoutElement>()->ignoreLayout = true;
      auto* text = label->AddComponent<Text>();
      text->text = "ROW ";
      text->text += std::to_string(r + 1);
      text->fontSize = 40;
      text->alignment = TextAnchor::MiddleCenter;
      ++elements;
    }
    game.Frames(2);
    es = EventSystem::current();
  }
};

// One engine runs at a time: the synthetic canvas and the level take turns.
std::unique_ptr<Hud> g_hud;
void EndLevel();

Hud& TheHud() {
  EndLevel();
  if (!g_hud) g_hud = std::make_unique<Hud>();
  return *g_hud;
}

void BM_UiLayout(benchmark::State& state) {
  Hud& h = TheHud();
  for (auto _ : state) h.es->LayoutAll();
  state.counters["elements"] = h.elements;
}
BENCHMARK(BM_UiLayout)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", MinOf);

void BM_UiHitTest(benchmark::State& state) {
  Hud& h = TheHud();
  for (auto _ : state) benchmark::DoNotOptimize(h.es->TopmostUI({540, 1500}));
}
BENCHMARK(BM_UiHitTest)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", MinOf);

void BM_UiDrawList(benchmark::State& state) {
  Hud& h = TheHud();
  int drawn = 0;
  for (auto _ : state) {
    Draw2D::Clear();
    drawn = h.es->DrawAll();
  }
  state.counters["drawn"] = drawn;
  state.counters["vertices"] = double(Draw2D::commands().vertices.size());
}
BENCHMARK(BM_UiDrawList)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", MinOf);

/// What one frame costs the UI: layout before input, a hit test, layout again and the draw list.
void BM_UiFrame(benchmark::State& state) {
  Hud& h = TheHud();
  for (auto _ : state) {
    h.es->LayoutAll();
    benchmark::DoNotOptimize(h.es->TopmostUI({540, 1500}));
    h.es->LayoutAll();
    Draw2D::Clear();
    benchmark::DoNotOptimize(h.es->DrawAll());
  }
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", MinOf);

#ifdef GAPCAR_BENCH_HAS_GAME

std::filesystem::path ScratchDir() {
  std::error_code ec;
  const std::filesystem::path base =
      std::filesystem::exists("/dev/shm", ec) ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
  std::random_device rd;
  std::filesystem::path p = base / ("gapcar-ui-bench-" + std::to_string(rd()));
  std::filesystem::create_directories(p, ec);
  return p;
}

/// Level 3 in the play scene, as `gapcar --headless --level 3` plays it, settled past its camera intro.
struct Level3 {
  std::filesystem::path data = ScratchDir();
  std::unique_ptr<Engine> engine;
  EventSystem* es = nullptr;

  Level3() {
    Screen::ResetToDefault();
    EngineConfig cfg;
    cfg.assetsDir = GAPCAR_ASSETS_DIR;
    cfg.dataDir = data;
    cfg.headless = true;
    cfg.consoleLog = false;
    engine = std::make_unique<Engine>(std::move(cfg));
    std::string error;
    if (!StartLevelInPlayScene(*engine, 3, error)) std::fprintf(stderr, "level 3 did not start: %s\n", error.c_str());
    engine->RunSeconds(6);
    es = EventSystem::current();
  }
  ~Level3() {
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
};

std::unique_ptr<Level3> g_level;
void EndLevel() { g_level.reset(); }

Level3& TheLevel() {
  g_hud.reset();
  if (!g_level) g_level = std::make_unique<Level3>();
  return *g_level;
}

/// The UI's share of one frame of the game's HUD: the input pass (layout, control states, pointer) and the
/// drawing pass (layout and the 2D list). "allocs" is heap allocations per frame.
void BM_HudFrame(benchmark::State& state) {
  Level3& l = TheLevel();
  Draw2D::SetRecording(true);
  long allocs = 0;
  for (auto _ : state) {
    const long before = g_allocations.load(std::memory_order_relaxed);
    l.es->Run(FramePhase::Input);
    Draw2D::Clear();
    l.es->Run(FramePhase::Render);
    allocs += g_allocations.load(std::memory_order_relaxed) - before;
  }
  state.counters["allocs"] = benchmark::Counter(double(allocs), benchmark::Counter::kAvgIterations);
  state.counters["vertices"] = double(Draw2D::commands().vertices.size());
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", MinOf);

/// A whole headless frame of level 3 (the car waiting to be built, the HUD up), with the 2D list recorded (1,
/// as tests record it) or not (0, as `gapcar --headless` runs).
void BM_HeadlessLevelFrame(benchmark::State& state) {
  Level3& l = TheLevel();
  Draw2D::SetRecording(state.range(0) != 0);
  long allocs = 0;
  for (auto _ : state) {
    const long before = g_allocations.load(std::memory_order_relaxed);
    l.engine->Frame();
    allocs += g_allocations.load(std::memory_order_relaxed) - before;
  }
  Draw2D::SetRecording(true);
  state.counters["allocs"] = benchmark::Counter(double(allocs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HeadlessLevelFrame)->ArgName("record")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", MinOf);

/// A headless frame of the level map as a fresh launch shows it (its blocks of level buttons in a scroll view),
/// which the bot plays through before every start.
void BM_MapFrame(benchmark::State& state) {
  g_level.reset();
  g_hud.reset();
  Screen::ResetToDefault();
  const std::filesystem::path data = ScratchDir();
  EngineConfig cfg;
  cfg.assetsDir = GAPCAR_ASSETS_DIR;
  cfg.dataDir = data;
  cfg.headless = true;
  cfg.consoleLog = false;
  auto engine = std::make_unique<Engine>(std::move(cfg));
  if (!engine->LoadSceneNow("Splash")) std::fprintf(stderr, "the start-up scene did not load\n");
  engine->RunSeconds(3);
  GameObject* start = GameObject::Find("StartButton");
  if (!start || !start->activeInHierarchy()) state.SkipWithError("the map is not up");
  Draw2D::SetRecording(false);
  for (auto _ : state) engine->Frame();
  Draw2D::SetRecording(true);
  engine.reset();
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_MapFrame)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", MinOf);

#else
void EndLevel() {}
#endif

}  // namespace

int main(int argc, char** argv) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  g_hud.reset();
  EndLevel();
  benchmark::Shutdown();
  return 0;
}
