#pragma once
// A level's pre-built car: the recipe the HUD assembles by itself on the first visit of the level.
#include <vector>

#include "engine/core/Core.h"
#include "game/core/Enums.h"

class CarBuilt : public engine::MonoBehaviour {
 public:
  /// How many platforms to add.
  int32_t _BuiltPlatforms = 0;
  std::vector<BuiltTyre> _BuiltTyres;
};
