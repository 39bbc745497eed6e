#pragma once
// Saves the half-built car into the preference store and rebuilds it after a reload; holds the names of the
// stored keys and the process-wide flags that survive scene loads.
#include <string>
#include <vector>

#include "engine/core/Core.h"

class PrefsManager : public engine::Singleton<PrefsManager> {
 public:
  std::string currentWeightPref = "currentWeightPref";
  std::string currentBodyPref = "currentBodyPref";
  std::string currentTyrePref = "currentTyrePref";
  std::string skipLevel = "SkipLevel";
  std::string enviroSelection = "EnviroSelection";
  std::string enviroNum = "EnviroNum";
  std::string playerCash = "PlayerCash";
  std::string carbuilt = "carbuilt";
  std::string levelFailCount = "levelFailCount";
  std::vector<std::string> tyrePrefs{"tyre1", "tyre2", "tyre3", "tyre4", "tyre5", "tyre6"};
  std::vector<std::string> weightPrefs{"weight1", "weight2", "weight3", "weight4", "weight5", "weight6"};
  std::vector<std::string> bodyPrefs{"body1", "body2", "body3", "body4", "body5"};

  // Process-wide: they outlive scene loads but not the process.
  /// The first PrefsManager of the process has started.
  static inline bool GameStarted = false;
  /// Restarts of the current level in this process; non-zero means this load is a retry.
  static inline int32_t RetryCounter = 0;
  static inline bool RetryCounterBool = false;
};
