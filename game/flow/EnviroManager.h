#pragma once
// The sceneries of the play scene, one chosen per level.
#include <vector>

#include "engine/core/Core.h"

class EnviroManager : public engine::Singleton<EnviroManager> {
 public:
  /// Scenery objects, all inactive by default.
  std::vector<engine::Ref<engine::GameObject>> environments;
  /// Per level index: the index into `environments`.
  std::vector<int32_t> EnvironmentNumberAtLevel;
};
