#pragma once
// A trigger on the course that starts the rearrangement tutorial when the car drives into it (the HUD must carry
// a Tutorial_Level_2; a complete tutorial stays idle).
#include "engine/core/Core.h"

namespace engine {
class Collider;
}

class TutorialCollider : public engine::MonoBehaviour {
 public:
  void OnTriggerEnter(engine::Collider* other) override;
};
