#pragma once
// Turns its object about its own y with the keyboard's horizontal axis, between the turns of two markers.
#include "engine/core/Core.h"

class ClampRotator : public engine::MonoBehaviour {
 public:
  /// Their local rotations' y components (quaternion, not degrees) bound the turn.
  engine::Ref<engine::Transform> Right;
  engine::Ref<engine::Transform> Left;

  void Update() override;

 private:
  float val = 0;
};
