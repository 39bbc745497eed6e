#pragma once
// The sceneries of the play scene: one is shown per level, chosen by the level index.
#include <vector>

#include "engine/core/Core.h"

class EnviroManager : public engine::Singleton<EnviroManager> {
 public:
  /// Levels per run of one scenery in the designer fill.
  static constexpr int kRunLength = 11;

  /// Scenery objects, all inactive by default.
  std::vector<engine::Ref<engine::GameObject>> environments;
  /// Per level index: the index into `environments`. Level indices past its end wrap around to its start.
  std::vector<int32_t> EnvironmentNumberAtLevel;

  /// Shows the scenery of the current level (LevelManager.LevelID) and hides the others. An entry naming no
  /// scenery is a logged error; scenery 0 is shown then.
  void setEnvironment();
  /// Designer utility: fills EnvironmentNumberAtLevel for `levels` levels in runs of eleven, alternating
  /// sceneries 0 and 1 (indices 0–10 get 0, 11–21 get 1, 22–32 get 0, …).
  void FillEnvironmentNumbers(int levels);
};
