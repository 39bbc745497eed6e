#pragma once
// The play scene's level counters: the level being played and the furthest unlocked level.
#include "engine/core/Core.h"

class LevelManager : public engine::Singleton<LevelManager> {
 public:
  /// Index, from 0, of the level being played (stored "LevelID").
  int32_t LevelID = 0;
  /// Index of the furthest unlocked level (stored "LevelNum").
  int32_t LevelNum = 0;
  /// Index of the level the player has just started.
  int32_t levelIndexNo = 0;
  int32_t TestStartingAngle = 0;
  bool TestStartingAngleBool = false;

  void Awake() override;
};
