/*
 * Keeps an obstacle's body from falling asleep and, when it collides with the car, pushes the car,
 * plays the hit sound and schedules the hub's Falling call one second later.
 */
#include "game/world/RigidbodySleepDisabler.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/CarManager.h"
#include "game/flow/SoundsManager.h"

GAPCAR_REFLECT(RigidbodySleepDisabler, engine::Behaviour) {
  t.Field("Rb", &RigidbodySleepDisabler::Rb);
  t.Method("isKinematicDisabler", &RigidbodySleepDisabler::isKinematicDisabler);
}

void RigidbodySleepDisabler::Start() {
  // A body assigned in content wins; the one on this object is only the fallback.
  if (!Rb) Rb = GetComponent<engine::Rigidbody>();
  // A resting ball must still wake for the car.
  if (engine::Rigidbody* rb = Rb.Get()) rb->SetSleepThreshold(0);
}

void RigidbodySleepDisabler::OnCollisionEnter(const engine::Collision& c) {
  CarManager* hub = CarManager::Instance();
  // The flag lives on the hub, so all obstacles share it: once one has struck the car, a hit by
  // another does nothing.
  if (!hub || c.gameObject != hub->gameObject() || hub->BallForceApplied) return;
  engine::Transform* car = hub->transform();
  if (engine::Rigidbody* body = hub->Body())
    body->AddForceAtPosition(car->up() * 5000.0f + car->forward(), car->right());
  hub->BallForceApplied = true;
  if (SoundsManager* s = SoundsManager::Instance())
    if (engine::AudioSource* a = s->Sound(SoundType::Hit)) a->Play();
  hub->Invoke("Falling", 1.0f);
}

void RigidbodySleepDisabler::isKinematicDisabler() {
  if (engine::Rigidbody* rb = Rb.Get()) rb->SetIsKinematic(false);
}
