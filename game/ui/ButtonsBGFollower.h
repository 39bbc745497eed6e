#pragma once
// A strip that flies onto a target strip and hands over to it.
#include "engine/core/Core.h"

class ButtonsBGFollower : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::Transform> Target;

  /// Hides the target's images, flies onto it in 0.2 s, then shows them again and hides itself.
  void Follow();
};
