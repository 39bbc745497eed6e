#pragma once
// A decorative spinner turned on the physics step: a fan, a pinwheel, a clock hand.
#include "engine/core/Core.h"
#include "game/world/Vector3andSpace.h"

class Rotater : public engine::MonoBehaviour {
 public:
  float Speed = 1.0f;
  /// Degrees per second about each axis, in the record's space.
  Vector3andSpace rotateDegreesPerSecond;

  void FixedUpdate() override;
};
