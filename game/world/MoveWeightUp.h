#pragma once
// A weight lift: once, when what it waits for enters its trigger, it plays its tween. For the car (`forCar`)
// anything tagged enters; otherwise a body tagged "WeightUp", which is held kinematic for the ride.
#include "engine/core/Core.h"

namespace engine {
class DOTweenAnimation;
}

class MoveWeightUp : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::DOTweenAnimation> doAnim;
  bool once = false;
  bool forCar = false;

  void OnTriggerEnter(engine::Collider* other) override;
};
