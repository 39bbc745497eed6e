#pragma once
// Plays the game's sounds from the keyboard in the test scene: 1–9, 0, then Q W E R T Y U I.
#include <string>
#include <vector>

#include "engine/core/Core.h"

class SoundBoard : public engine::Behaviour {
 public:
  /// Clip names in key order.
  std::vector<std::string> clips;
  void Update() override;
};
