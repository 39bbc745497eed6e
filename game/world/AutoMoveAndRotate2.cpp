/*
 * Each frame snaps to the target's position, if there is one, and then turns in one of two modes.
 * With ignoreTimescale the step is measured on the real-time clock and applies from the first
 * frame; otherwise it is the scaled frame time and waits until the coroutine begun in Start has
 * set Starter.
 */
#include "game/world/AutoMoveAndRotate2.h"

GAPCAR_REFLECT(AutoMoveAndRotate2, engine::Behaviour) {
  t.Field("moveUnitsPerSecond", &AutoMoveAndRotate2::moveUnitsPerSecond);
  t.Field("rotateDegreesPerSecond", &AutoMoveAndRotate2::rotateDegreesPerSecond);
  t.Field("Target", &AutoMoveAndRotate2::Target);
  t.Field("ignoreTimescale", &AutoMoveAndRotate2::ignoreTimescale);
}

void AutoMoveAndRotate2::Start() {
  m_LastRealTime = engine::Time::realtimeSinceStartup();
  StartCoroutine(StartRotation());
}

engine::Routine AutoMoveAndRotate2::StartRotation() {
  // A second's grace, so it does not spin while the level comes in.
  co_await engine::WaitForSeconds(1.0f);
  Starter = true;
}

void AutoMoveAndRotate2::Update() {
  engine::Transform* t = transform();
  if (engine::Transform* target = Target.Get()) t->SetPosition(target->position());
  const bool self = moveUnitsPerSecond.space == engine::Space::Self;
  if (ignoreTimescale) {
    const float now = engine::Time::realtimeSinceStartup();
    const float dt = now - m_LastRealTime;
    m_LastRealTime = now;
    t->Rotate(rotateDegreesPerSecond.value * dt, self);
    // With a target set this offset does not build up, because the next frame's snap discards it.
    t->Translate(moveUnitsPerSecond.value * dt, self);
  } else if (Starter) {
    t->Rotate(rotateDegreesPerSecond.value * engine::Time::deltaTime(), self);
  }
}
