#pragma once
// Chooses the level template from the stored counters (with the endless repeat cycle past the designed levels),
// places it into the play scene under its own object, and sets the level's gift step.
//
// Templates are "Level_" + number among the resources. Below the furthest level reaching LevelCount, or below
// level index 20, level index i plays template i + 1; past both, level index i plays levelNumbers[(i − 20) mod k].
// A level past the designed ones (i ≥ LevelCount, the furthest level there too) that has no template of its own
// also plays levelNumbers[(i − 20) mod k]: content with fewer than 20 designed levels runs the cycle from there.
// A template that cannot be loaded or an empty cycle is a logged error naming the scene object, and a safe
// template is played instead (see SafeTemplates); the stored counters are left as they are.
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "game/flow/GiftData.h"

class LevelManager2 : public GiftData {
 public:
  /// The level index at which the repeat cycle takes over.
  static constexpr int kRepeatThreshold = 20;
  /// The gift meter value that completes a gift.
  static constexpr float kGiftComplete = 100;

  int32_t LevelIDTesting = 0;
  /// Test mode: plays the template already placed in the scene (currentLevel).
  bool isTesting = false;
  /// Number of designed levels.
  int32_t LevelCount = 0;
  /// The placed level template instance.
  engine::Ref<engine::GameObject> currentLevel;
  /// Gift mode: only 2 lets GiftSetterFunc work.
  int32_t LevelIterator = 0;
  /// Template number of the current level minus one below the cycle; the cycle entry's template number in it.
  int32_t currentLevelindex = 0;
  /// Template numbers of the repeat cycle, in cycle order.
  std::vector<int32_t> levelNumbers;
  /// Key name of the repeat counter.
  std::string repeatLevelCount = "RepeatLevelCount";
  int32_t testLevel = 0;
  bool testLevelBool = false;

  void Start() override;

  /// Places the template of the current level (LevelManager.LevelID) under this object.
  void LoadLevel();
  /// Sets the car hub's gift values for the current level (gift mode 2 only).
  void GiftSetterFunc();
  /// The gift mode the level start takes: the stored "LevelIterator", else 1 outside test mode (the map reads it
  /// before this object starts).
  int StoredGiftMode() const;

 private:
  /// The templates tried, in order, when the chosen one cannot be played: the cycle's entry for the level, then
  /// the templates below the chosen number, nearest first, then "Level_1".
  std::vector<std::string> SafeTemplates(int wantedNumber, int levelID) const;
  bool Place(const std::string& templateName);
};
