#pragma once
// On an object the car can touch: while a tyre touches it, parts cannot be picked up.
#include "engine/core/Core.h"

class CarUnSetBoolEnabler : public engine::MonoBehaviour {
 public:
  void OnCollisionEnter(const engine::Collision& c) override;
  void OnCollisionStay(const engine::Collision& c) override;
  void OnCollisionExit(const engine::Collision& c) override;
};
