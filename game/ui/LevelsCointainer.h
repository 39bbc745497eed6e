#pragma once
// One block of the level map: a run of level buttons over a decorated background, made from a block template.
// Its range of level indexes is set by the map before its component is enabled; 0.02 s after it starts, Starter
// gives each button its look from the stored "LevelNum": current, completed or locked.
#include <vector>

#include "engine/core/Core.h"

class LevelsCointainer : public engine::MonoBehaviour {
 public:
  /// The block's level buttons (each with a LevelButtonsInfo), in level order.
  std::vector<engine::Ref<engine::GameObject>> levels;
  /// Level indexes (from 0) of the block's first and last button.
  int32_t minimumLevelNo = 0;
  int32_t maximumLevelNo = 0;
  /// Decorations, inactive in the templates.
  engine::Ref<engine::GameObject> BG_Green;
  engine::Ref<engine::GameObject> BG_Water;
  engine::Ref<engine::GameObject> Trees;

  void Start() override;
  /// Sets up every button of the range (called by name 0.02 s after the start). A range longer than `levels`
  /// is a logged content error; the buttons that exist are set up.
  void Starter();
  /// A level button's press: the chosen level is stored in "LevelID" and started.
  void SelevtLevel(int levelIndex);

 private:
  bool m_setUp = false;
};
