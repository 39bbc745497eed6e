#pragma once
// The trigger that sets a circle going: when the car's tyres or body reach it, the circle's extra bodies appear
// and the circle itself is let go to fall or roll.
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class Rigidbody;
}

class CircleHurdle : public engine::MonoBehaviour {
 public:
  /// The circle's body, kinematic until the car comes (may be empty).
  engine::Ref<engine::Rigidbody> parentRig;
  /// Bodies that join in when the circle goes (inactive until then).
  std::vector<engine::Ref<engine::GameObject>> extraBodies;

  void OnTriggerEnter(engine::Collider* other) override;
};
