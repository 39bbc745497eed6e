#pragma once
// The bolt through a seesaw's pivot: it gives a quick turn as the level starts, tightening the hinge.
#include "engine/core/Core.h"

class SeeSawJoint : public engine::MonoBehaviour {
 public:
  void Start() override;
};
