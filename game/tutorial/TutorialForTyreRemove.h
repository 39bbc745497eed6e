#pragma once
// The tyre-removal tutorial's settings: the same references as the rearrangement tutorial's, and only the
// completion check on "TutorialComplete3". It has no steps, so placing it changes nothing in play.
#include <cstdint>

#include "engine/core/Core.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
}

class ButtonGlowEffect;

class TutorialForTyreRemove : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::Image> Hand;
  engine::Ref<engine::Transform> Target1;
  engine::Ref<engine::Transform> Target2;
  engine::Ref<engine::Transform> Target3;
  engine::Ref<ButtonGlowEffect> PlatformButton;
  engine::Ref<ButtonGlowEffect> TyreButton;
  bool swipeTireAtLast1 = false;
  int32_t index1 = 0;
  /// Run time only.
  engine::Tween Tweener;

  bool isTutorialComplete() const;
};
