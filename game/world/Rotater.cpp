#include "game/world/Rotater.h"

GAPCAR_REFLECT(Rotater, engine::Behaviour) {
  t.Field("Speed", &Rotater::Speed);
  t.Field("rotateDegreesPerSecond", &Rotater::rotateDegreesPerSecond);
}

namespace {
// The rate is per second and the turn per step: 50 steps a second.
constexpr float kStepsPerSecond = 50.0f;
}  // namespace

void Rotater::FixedUpdate() {
  transform()->Rotate(rotateDegreesPerSecond.value * Speed / kStepsPerSecond,
                      rotateDegreesPerSecond.space == engine::Space::Self);
}
