/*
 * Turns the level index stored under "LevelID" into a running level. StartStoredLevel does the
 * work on the level managers already in the scene. LevelAutoStart calls it from the scene itself,
 * and StartLevelInPlayScene calls it after loading that scene, but both stand back when a
 * LevelSelection is present. The store is the only channel for the level number, so it must be
 * written before the scene's components start.
 */
#include "game/flow/LevelStart.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/ByName.h"
#include "game/flow/EnviroManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelManager2.h"
#include "game/flow/PrefsManager.h"
#include "game/services/Locating.h"
#include "game/ui/LevelSelection.h"

GAPCAR_REFLECT(LevelAutoStart, engine::Behaviour) {}
GAPCAR_REFLECT(LevelManagerLink, engine::Behaviour) { t.Method("Call", &LevelManagerLink::Call); }

bool StartStoredLevel() {
  LevelManager2* lm2 = engine::FindObjectOfType<LevelManager2>(true);
  if (!lm2) {
    spdlog::error("the play scene has no LevelManager2; no level is started");
    return false;
  }
  lm2->gameObject()->SetActive(true);
  // The LevelManager is looked up on the same object as LevelManager2. Without one the index is
  // not written, yet the load still goes ahead.
  if (LevelManager* lm = lm2->GetComponent<LevelManager>()) lm->levelIndexNo = engine::PlayerPrefs::GetInt("LevelID");
  lm2->LoadLevel();
  lm2->GiftSetterFunc();
  if (EnviroManager* env = EnviroManager::Instance()) env->setEnvironment();
  return true;
}

void LevelAutoStart::Start() {
  // A level map in the play scene starts the level itself, when the player picks one (or at once after a retry
  // or a skip); starting it here too would place a second template.
  if (engine::FindObjectOfType<LevelSelection>(true)) return;
  StartStoredLevel();
}

void LevelManagerLink::Call(std::string operation) {
  LevelManager* lm = LevelManager::Instance();
  if (!lm) {
    spdlog::warn("{}: no LevelManager in the scene for {}", gameObject()->Path(), operation);
    return;
  }
  flow::CallByName(lm, operation);
}

// With GameStarted false, the next PrefsManager to start runs Quitter again and so wipes the
// in-level state in the store.
void ResetProcessFlags() {
  PrefsManager::GameStarted = false;
  PrefsManager::RetryCounter = 0;
  PrefsManager::RetryCounterBool = false;
  LevelSelection::onApplicationstarted = false;
  Locating::count = 0;
}

bool StartLevelInPlayScene(engine::Engine& engine, int level, std::string& error) {
  if (level < 1) {
    error = "level numbers start at 1, got " + std::to_string(level);
    return false;
  }
  engine.UnloadAllScenesNow();
  // The stored index counts from 0, so level 5 is stored as 4. It is written before the scene
  // loads because LevelAutoStart reads it during the frame run below.
  engine::PlayerPrefs::SetInt("LevelID", level - 1);
  if (!engine.LoadSceneNow("Gameplay")) {
    error = "the play scene \"Gameplay\" cannot be loaded (the log says why)";
    return false;
  }
  engine.Frame();
  LevelManager2* lm2 = engine::FindObjectOfType<LevelManager2>(true);
  if (!lm2) {
    error = "the play scene has no LevelManager2";
    return false;
  }
  // Still empty after that frame means nothing in the scene has placed a level yet. Starting
  // without this test could place a second template.
  if (!lm2->currentLevel) {
    if (LevelSelection* map = engine::FindObjectOfType<LevelSelection>(true))
      map->LevelStartButton();
    else
      StartStoredLevel();
  }
  if (!lm2->currentLevel) {
    error = "level " + std::to_string(level) + " could not be placed (the log says why)";
    return false;
  }
  return true;
}
