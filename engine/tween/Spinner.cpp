/*
 * Turns the transform by a rate times a time step, with fixedStep choosing whether Update or
 * FixedUpdate does it, so the two never both turn the object.
 */
#include "engine/tween/Spinner.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void Spinner::Update() {
  if (!fixedStep) Turn(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void Spinner::FixedUpdate() {
  if (fixedStep) Turn(Time::fixedDeltaTime());
}

void Spinner::Turn(float dt) {
  // A near-zero axis has no direction to turn about, and a zero step, as at time scale 0, changes
  // nothing.
  if (dt <= 0 || degreesPerSecond == 0 || axis.SqrLength() < 1e-12f) return;
  Transform* t = transform();
  // At 360 degrees per second, a 0.02 s step turns 7.2 degrees.
  Quat turn = Quat::AngleAxis(degreesPerSecond * dt, axis);
  // Renormalised every step so rounding never builds up over a long spin.
  if (space == Space::Self)
    t->SetLocalRotation((t->localRotation() * turn).Normalized());
  else
    t->SetRotation((turn * t->rotation()).Normalized());
}

GAPCAR_REFLECT(engine::Spinner, engine::Behaviour) {
  t.Field("axis", &Spinner::axis);
  t.Field("degreesPerSecond", &Spinner::degreesPerSecond);
  t.Field("space", &Spinner::space);
  t.Field("ignoreTimeScale", &Spinner::ignoreTimeScale);
  t.Field("fixedStep", &Spinner::fixedStep);
}

}  // namespace engine
