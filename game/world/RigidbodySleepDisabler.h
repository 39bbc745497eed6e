#pragma once
// A heavy obstacle (a ball) with its own rigid body: the first time it hits the car it throws the car off.
#include "engine/core/Core.h"

namespace engine {
class Rigidbody;
}

class RigidbodySleepDisabler : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::Rigidbody> Rb;

  void Start() override;
  void OnCollisionEnter(const engine::Collision& c) override;
  /// Lets the obstacle fall and roll (wired to a course trigger or a timed call).
  void isKinematicDisabler();
};
