#pragma once
/// Turns its object at a constant rate about an axis, in its own space or the world's, while enabled.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class Spinner : public Behaviour {
 public:
  /// Axis of the turn (normalised when used); in the object's own axes with Space::Self, else the world's.
  Vec3 axis = Vec3::Forward();
  float degreesPerSecond = 360.0f;
  Space space = Space::Self;
  /// Turn with unscaled time, so the spin goes on at time scale 0.
  bool ignoreTimeScale = false;
  /// Turn on the fixed step instead of each frame: for spinning colliders, which must move the same at every
  /// frame rate (a wheel's tyre).
  bool fixedStep = false;

  void Update() override;
  void FixedUpdate() override;

 private:
  void Turn(float dt);
};

}  // namespace engine
