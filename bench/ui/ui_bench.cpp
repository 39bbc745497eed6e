// The UI's per-frame cost on a canvas of 500 elements: layout, a hit test and the draw-list build.
#include <benchmark/benchmark.h>

#include "engine/render/Draw2D.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestGame.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {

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

Hud& TheHud() {
  static Hud hud;
  return hud;
}

void BM_UiLayout(benchmark::State& state) {
  Hud& h = TheHud();
  for (auto _ : state) h.es->LayoutAll();
  state.counters["elements"] = h.elements;
}
BENCHMARK(BM_UiLayout)->Unit(benchmark::kMicrosecond);

void BM_UiHitTest(benchmark::State& state) {
  Hud& h = TheHud();
  for (auto _ : state) benchmark::DoNotOptimize(h.es->TopmostUI({540, 1500}));
}
BENCHMARK(BM_UiHitTest)->Unit(benchmark::kMicrosecond);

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
BENCHMARK(BM_UiDrawList)->Unit(benchmark::kMicrosecond);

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
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
