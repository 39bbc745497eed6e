#pragma once
// Drags a scene object with the mouse or the first touch, keeping it at its depth in front of the camera.
#include "engine/core/Core.h"

class MoverUI : public engine::MonoBehaviour {
 public:
  engine::Vec3 Dist{}, newPos{}, CubePos{};
  bool isVertical = false;

  void Update() override;
};
