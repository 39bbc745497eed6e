#pragma once
// The stand the car is built on: it holds the main body at build height and drops away when the drive begins,
// so the car settles on its own tyres (or on its belly, without tyres).
#include "engine/core/Core.h"

class BuildStand : public engine::MonoBehaviour {
 public:
  /// How far the stand sinks, and how fast.
  float dropDistance = 0.6f;
  float dropDuration = 0.3f;

  void FixedUpdate() override;

 private:
  bool m_dropped = false;
};
