/*
 * Adds an error line of its own when the scene load fails.
 */
#include "app/GameStart.h"

#include "engine/core/Core.h"

bool StartGame(engine::Engine& engine) {
  if (engine.LoadSceneNow("Splash")) return true;
  spdlog::error("the start-up scene \"Splash\" cannot be loaded");
  return false;
}
