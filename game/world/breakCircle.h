#pragma once
// A circle made of parts held together by one body: when it meets the breaker (a collider tagged
// "breakcircle") in its trigger, the body goes and every part falls on its own.
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class Rigidbody;
}

class breakCircle : public engine::MonoBehaviour {
 public:
  /// The body that holds the parts together (removed at the break).
  engine::Ref<engine::Rigidbody> parentRig;
  std::vector<engine::Ref<engine::GameObject>> circleParts;

  void OnTriggerEnter(engine::Collider* other) override;
};
