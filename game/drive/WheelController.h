#pragma once
// A minimal keyboard test: the vertical axis (up/down arrows, W/S) drives every wheel collider's motor.
#include <vector>

#include "engine/core/Core.h"

class WheelCollider;

class WheelController : public engine::MonoBehaviour {
 public:
  std::vector<engine::Ref<WheelCollider>> WheelColliders;
  std::vector<engine::Ref<engine::Transform>> WheelMeshes;
  int32_t Acceleration = 0;

  void Update() override;
};
