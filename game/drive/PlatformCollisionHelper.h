#pragma once
// The platform contact sensor: while a body segment scrapes the ground or a table, the car drives at half speed.
#include "engine/core/Core.h"

class PlatformCollisionHelper : public engine::MonoBehaviour {
 public:
  void OnCollisionStay(const engine::Collision& c) override;
  void OnCollisionExit(const engine::Collision& c) override;
};
