// 10,000 live tweens advanced in one frame (the target: at most 1 ms on one core).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Core.h"
#include "engine/testing/TestGame.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TweenSystem.h"

namespace {

using namespace engine;

constexpr int kTweens = 10000;

// One frame's tween update over `kTweens` endless tweens made by `make`.
template <class Make>
void RunFrames(benchmark::State& state, Make make) {
  testing::TestGame game;
  game.NewScene();
  std::vector<GameObject*> objects;
  objects.reserve(kTweens);
  for (int i = 0; i < kTweens; ++i) {
    objects.push_back(game.Spawn("Box"));
    make(objects.back(), i);
  }
  auto& m = game.engine().GetSystem<TweenSystem>()->manager();
  m.Update(UpdateType::Normal, 1.0f / 60.0f, 1.0f / 60.0f);  // start values taken outside the timing
  for (auto _ : state) m.Update(UpdateType::Normal, 1.0f / 60.0f, 1.0f / 60.0f);
  state.counters["tweens"] = double(DOTween::TotalActiveTweens());
  state.SetItemsProcessed(state.iterations() * kTweens);
}

void BM_LocalMoves(benchmark::State& state) {
  RunFrames(state, [](GameObject* go, int i) {
    DOLocalMove(go->transform(), {1, 2, float(i % 7)}, 0.5f + 0.001f * float(i % 100))
        ->SetEase(Ease::OutBack)
        ->SetLoops(-1, LoopType::Yoyo);
  });
}
BENCHMARK(BM_LocalMoves)->Unit(benchmark::kMicrosecond);

// The mix a level shows: moves, rotations, scales, punches, shakes and generic value tweens.
void BM_Mixed(benchmark::State& state) {
  static float values[kTweens];
  RunFrames(state, [](GameObject* go, int i) {
    Transform* t = go->transform();
    switch (i % 6) {
      case 0:
        DOLocalMove(t, {1, 0, 0}, 0.7f)->SetLoops(-1, LoopType::Yoyo);
        break;
      case 1:
        DOLocalRotate(t, {0, 0, 90}, 0.6f)->SetLoops(-1, LoopType::Restart)->SetEase(Ease::InOutBack);
        break;
      case 2:
        DOScale(t, 1.2f, 0.3f)->SetLoops(-1, LoopType::Yoyo);
        break;
      case 3:
        DOPunchScale(t, {0.4f, 0.4f, 0.4f}, 0.3f, 10, 1)->SetLoops(-1);
        break;
      case 4:
        DOShakePosition(t, 1.0f, 15.0f, 15, 90, false, true)->SetLoops(-1);
        break;
      case 5:
        DOTween::To([i] { return values[i]; }, [i](float v) { values[i] = v; }, 10.0f, 0.5f)
            ->SetLoops(-1, LoopType::Yoyo)
            ->SetTarget(go);
        break;
    }
  });
}
BENCHMARK(BM_Mixed)->Unit(benchmark::kMicrosecond);

// Endless hurdle sequences: a delayed move and a pause, back and forth.
void BM_Sequences(benchmark::State& state) {
  RunFrames(state, [](GameObject* go, int) {
    Sequence s = DOTween::Sequence();
    s.Append(DOLocalMoveY(go->transform(), 2.0f, 1.0f)->SetDelay(0.2f)->SetEase(Ease::OutBack))
        .AppendInterval(0.3f)
        .SetLoops(-1, LoopType::Yoyo);
  });
}
BENCHMARK(BM_Sequences)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
