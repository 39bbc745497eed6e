#include "game/flow/LevelManager.h"

#include "engine/prefs/PlayerPrefs.h"

using engine::PlayerPrefs;

void LevelManager::Awake() {
  LevelID = PlayerPrefs::GetInt("LevelID");
  LevelNum = PlayerPrefs::GetInt("LevelNum");
}

GAPCAR_REFLECT(LevelManager, engine::Behaviour) {
  t.Field("LevelID", &LevelManager::LevelID);
  t.Field("LevelNum", &LevelManager::LevelNum);
  t.Field("levelIndexNo", &LevelManager::levelIndexNo);
  t.Field("TestStartingAngle", &LevelManager::TestStartingAngle);
  t.Field("TestStartingAngleBool", &LevelManager::TestStartingAngleBool);
}
