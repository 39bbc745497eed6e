#pragma once
// Saves the half-built car into the preference store and rebuilds it after a reload; holds the names of the
// stored keys and the process-wide flags that survive scene loads.
//
// It comes with the level template (it needs the car hub). Start: the first PrefsManager of the process wipes the
// in-level state left by an earlier process (Quitter); 0.1 s later the rebuild routine starts, which waits 0.1 s
// more so that the camera's fresh-attempt removal (0.04 s after the camera starts) lands before it reads the store.
#include <string>
#include <vector>

#include "engine/core/Core.h"

class Platform;
class Tyre;
class TyrePosition;
class Weight;
class WeightPosition;

class PrefsManager : public engine::Singleton<PrefsManager> {
 public:
  /// The parts found on the car at the last save of this scene, and the slots their tyres and weights occupied.
  std::vector<engine::Ref<::Platform>> ActivePlatforms;
  std::vector<engine::Ref<::Tyre>> ActiveTyres;
  std::vector<engine::Ref<::TyrePosition>> ActiveTyrePositions;
  std::vector<engine::Ref<::Weight>> ActiveWeights;
  std::vector<engine::Ref<::WeightPosition>> ActiveWeightPositions;

  std::string currentWeightPref = "currentWeightPref";
  std::string currentBodyPref = "currentBodyPref";
  std::string currentTyrePref = "currentTyrePref";
  std::string skipLevel = "SkipLevel";
  std::string enviroSelection = "EnviroSelection";
  std::string enviroNum = "EnviroNum";
  std::string playerCash = "PlayerCash";
  std::string carbuilt = "carbuilt";
  std::string levelFailCount = "levelFailCount";
  /// Lock keys of the skins, in the order of the skins inventory.
  std::vector<std::string> tyrePrefs{"tyre1", "tyre2", "tyre3", "tyre4", "tyre5", "tyre6"};
  std::vector<std::string> weightPrefs{"weight1", "weight2", "weight3", "weight4", "weight5", "weight6"};
  std::vector<std::string> bodyPrefs{"body1", "body2", "body3", "body4", "body5"};

  // Process-wide: they outlive scene loads but not the process (the game's only globals besides the store).
  /// The first PrefsManager of the process has started.
  static inline bool GameStarted = false;
  /// Restarts of the current level in this process; non-zero means this load is a retry.
  static inline int32_t RetryCounter = 0;
  /// While false, the next start resets RetryCounter; the car's finish sequence clears it.
  static inline bool RetryCounterBool = false;

  void Start() override;

  /// Saves the current build: the parts on the car, the slots of its tyres and weights, the counts.
  void ActiveThingsChecker();
  /// Removes the saved build; with `resetTaskCompleteCount` also the checkpoint progress of the attempt.
  /// Numbered keys are removed up to the counts of this instance's last save.
  void BuildPrefsDeleter(bool resetTaskCompleteCount);
  /// Wipes the in-level state at the first start of the process.
  void Quitter();
  /// Starts the rebuild routine ThingsLoader2.
  void ThingsLoader();

  /// Called by name 0.1 s after the start: the rebuild, then the skin lock keys.
  void AfterStart();
  /// Every skin starts locked (1) except the first of each category (2); an unlocked skin stays unlocked.
  void SetTyresPrefInit();
  /// A fresh attempt selects the first tyre design (a tutorial level adds a tyre instead).
  void FirstBtnInvoker();

 private:
  engine::Routine ThingsLoader2();
  /// The checkpoint part of the rebuild: styles, limits, the car at the rearrangement area, the taken flag.
  void RebuildAtCheckPoint(int c);
};
