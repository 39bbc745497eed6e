#pragma once
// A cloud drifting across the sky: from where it is placed to local x 1600, then again and again from its
// parent's origin. The distance is in its parent's units: a lane scaled down sets how far that is.
#include "engine/core/Core.h"

class CloudMove : public engine::MonoBehaviour {
 public:
  /// Seconds of the first drift, from the starting place.
  float FirstTime = 10.0f;
  /// Seconds of every later drift, from the origin.
  float LoopTime = 20.0f;

  void Start() override;

 private:
  void Loop();
};
