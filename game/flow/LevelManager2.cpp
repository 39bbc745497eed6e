#include "game/flow/LevelManager2.h"

GAPCAR_REFLECT(LevelManager2, engine::Behaviour) {
  t.Field("LevelIDTesting", &LevelManager2::LevelIDTesting);
  t.Field("isTesting", &LevelManager2::isTesting);
  t.Field("LevelCount", &LevelManager2::LevelCount);
  t.Field("currentLevel", &LevelManager2::currentLevel);
  t.Field("LevelIterator", &LevelManager2::LevelIterator);
  t.Field("currentLevelindex", &LevelManager2::currentLevelindex);
  t.Field("levelNumbers", &LevelManager2::levelNumbers);
  t.Field("repeatLevelCount", &LevelManager2::repeatLevelCount);
  t.Field("testLevel", &LevelManager2::testLevel);
  t.Field("testLevelBool", &LevelManager2::testLevelBool);
}
