#pragma once
// A pressure button in the course: the car's tyre or body presses it once and it plays its two tween animations
// (the platform it moves and its own press); a tyre resting on it rides along with the moving platform.
#include "engine/core/Core.h"

namespace engine {
class DOTweenAnimation;
}

class BtnScript : public engine::MonoBehaviour {
 public:
  bool once = false;
  engine::Ref<engine::DOTweenAnimation> doAnimScript;
  engine::Ref<engine::DOTweenAnimation> doBtnAnimScript;

  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;
  void OnCollisionEnter(const engine::Collision& c) override;
};
