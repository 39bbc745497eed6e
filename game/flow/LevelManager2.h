#pragma once
// Places the level template into the play scene; `currentLevel` is the placed instance.
#include <string>
#include <vector>

#include "engine/core/Core.h"

class LevelManager2 : public engine::MonoBehaviour {
 public:
  int32_t LevelIDTesting = 0;
  bool isTesting = false;
  int32_t LevelCount = 0;
  /// The placed level template instance.
  engine::Ref<engine::GameObject> currentLevel;
  int32_t LevelIterator = 0;
  int32_t currentLevelindex = 0;
  std::vector<int32_t> levelNumbers;
  std::string repeatLevelCount = "RepeatLevelCount";
  int32_t testLevel = 0;
  bool testLevelBool = false;
};
