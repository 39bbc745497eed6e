#pragma once
// The start-up scene's driver: brings up the play scene "Gameplay" on top of "Splash" and unloads "Splash" 5 s
// later.
#include "engine/core/Core.h"

class SplashScene : public engine::MonoBehaviour {
 public:
  static constexpr float kUnloadDelay = 5.0f;

  /// The splash picture over everything; hidden once the play scene is up and its loading bar has run.
  engine::Ref<engine::GameObject> SplashCanvas;

  void Start() override;
  /// Called by name kUnloadDelay seconds after the start.
  void UnloadSplash();

 private:
  engine::Routine ShowPlayScene();
};
