#pragma once
// A bridge that folds out over a gap when the car comes near: any part of the car entering the trigger plays
// the fold. A part the player is dragging during the build does not count.
#include "engine/core/Core.h"

namespace engine {
class Collider;
class DOTweenAnimation;
}  // namespace engine

class bridgeScript : public engine::MonoBehaviour {
 public:
  /// The fold; it must advance on the fixed step, since it moves the bridge's colliders.
  engine::Ref<engine::DOTweenAnimation> doTweenAnim;

  void OnTriggerEnter(engine::Collider* other) override;
};
