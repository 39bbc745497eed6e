#pragma once
// Marks a ramp for content. It tells a contact with the player's object apart and does nothing with it: the
// car hub's own slope list drives the ramp's friction.
#include "engine/core/Core.h"

class Slope : public engine::MonoBehaviour {
 public:
  void OnCollisionEnter(const engine::Collision& c) override;
};
