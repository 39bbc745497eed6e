#pragma once
// One level button of the map: the look of a current, completed or locked level.
#include "engine/core/Core.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class LevelsCointainer;

class LevelButtonsInfo : public engine::MonoBehaviour {
 public:
  /// Pressed when this is the newest unlocked level.
  engine::Ref<engine::Button> currentLevelButton;
  /// Shown (and pressed) for a completed level.
  engine::Ref<engine::Button> completedLevelButton;
  /// Glow of the newest level, shown by the map's opening animation.
  engine::Ref<engine::Image> levelSelectedGlowImage;
  /// Lock cover.
  engine::Ref<engine::Image> lockedImage;
  /// The level number (from 1).
  engine::Ref<engine::Text> levelNo;
  /// Shown for completed levels.
  engine::Ref<engine::GameObject> starPanel;
  /// The block that holds this button.
  engine::Ref<LevelsCointainer> LevelsContainer;
};
