#pragma once
// A stair that gives way under the car: maxWait seconds after the car's body reaches it, its rigid body stops
// being kinematic and it falls.
#include "engine/core/Core.h"

namespace engine {
class Rigidbody;
}

class StairChecker : public engine::MonoBehaviour {
 public:
  /// Seconds from the car's arrival to the fall; 1.5 once the stair is enabled.
  float maxWait = 2;
  /// The stair's body, kinematic until it falls.
  engine::Ref<engine::Rigidbody> stairRigidbody;

  void OnEnable() override;
  void OnTriggerEnter(engine::Collider* other) override;

 private:
  engine::Routine Fall();
  bool m_counting = false;  // the first arrival starts the countdown; later ones do not restart it
};
