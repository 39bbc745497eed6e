#pragma once
// A lever that lifts the car to a higher table: the first tyre on its trigger stops the car, and the car rides
// its animation held still (kinematic); half a second after the animation ends the car may drive on.
#include "engine/core/Core.h"

namespace engine {
class DOTweenAnimation;
}

class LiverScript : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::DOTweenAnimation> doAnimScript;
  bool once = false;

  /// Wired to the animation's end: gives the car back to its positioner 0.5 s later and lets it drive again.
  void UnParent();

  void OnTriggerEnter(engine::Collider* other) override;

 private:
  engine::Routine GiveBack();
  engine::Transform* Animated() const;
};
