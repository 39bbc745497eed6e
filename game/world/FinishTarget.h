#pragma once
// The trigger at the end of the course: the first qualifying contact wins the level and, after a short delay,
// hands over to the car's finish sequence. Its particles and spectators are played by that sequence.
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class Animator;
}

class FinishTarget : public engine::MonoBehaviour {
 public:
  /// Celebration effects, inactive until the finish.
  std::vector<engine::Ref<engine::GameObject>> finishParticles;
  /// Spectators that play "Cheer" at the finish.
  std::vector<engine::Ref<engine::Animator>> StickMen;

  void OnTriggerEnter(engine::Collider* other) override;
  /// Runs the car's Finish2 (called by name after the delay; public only for that call).
  void MoveBoolDisabler();
};
