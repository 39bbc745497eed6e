/*
 * Loads the play scene beside the splash scene, then runs two independent timelines. A routine
 * hides the cover once the loading bar is done, while a fixed delay unloads the splash scene.
 */
#include "game/flow/SplashScene.h"

#include "game/flow/loadingCanvas.h"

GAPCAR_REFLECT(SplashScene, engine::Behaviour) {
  t.Field("SplashCanvas", &SplashScene::SplashCanvas);
  t.Method("UnloadSplash", &SplashScene::UnloadSplash);
}

namespace {
constexpr const char* kPlayScene = "Gameplay";
}

void SplashScene::Start() {
  engine::SceneManager::LoadScene(kPlayScene, engine::LoadSceneMode::Additive);
  Invoke("UnloadSplash", kUnloadDelay);
  StartCoroutine(ShowPlayScene());
}

engine::Routine SplashScene::ShowPlayScene() {
  // The additive load happens at the end of this frame.
  co_await engine::NextFrame{};
  if (!engine::SceneManager::GetSceneByName(kPlayScene))
    spdlog::error("{}: the scene \"{}\" did not load", gameObject()->Path(), kPlayScene);

  engine::Ref<engine::GameObject> cover = SplashCanvas;
  loadingCanvas* bar = cover ? cover->GetComponentInChildren<loadingCanvas>() : nullptr;
  engine::Ref<loadingCanvas> barRef(bar);
  // Without a cover or a bar the Ref is empty and the wait ends at once. The Ref is tested on each
  // check because the bar may go away meanwhile.
  co_await engine::WaitWhile([barRef] { return barRef && barRef->startLoading; });
  if (engine::GameObject* c = cover.Get()) c->SetActive(false);
}

void SplashScene::UnloadSplash() { engine::SceneManager::UnloadSceneAsync(gameObject()->scene()->name()); }
