#pragma once
// A designer's curve kept with a prop (a ramp's profile, a seesaw's swing) for reference; no code reads it.
#include "engine/core/Core.h"
#include "engine/tween/AnimationCurve.h"

class Curve : public engine::MonoBehaviour {
 public:
  engine::AnimationCurve animationCurve;
};
