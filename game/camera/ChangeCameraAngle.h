#pragma once
// A course trigger that swings the camera once.
#include "engine/core/Core.h"

/// A course trigger: the first time the car enters it, swings the camera sideways and turns it.
class ChangeCameraAngle : public engine::MonoBehaviour {
 public:
  bool Once = false;

  void OnTriggerEnter(engine::Collider* other) override;
  /// Re-enables the camera controller (called by name after the swing).
  void FollowerEnabler();
};
