/*
 * Keeps the hub's CarUnSetBool in step with tyre contact, ignoring other colliders. Enter and stay
 * raise it, exit lowers it.
 */
#include "game/parts/CarUnSetBoolEnabler.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/core/CarManager.h"

GAPCAR_REFLECT(CarUnSetBoolEnabler, engine::Behaviour) {}

namespace {
bool IsTyre(const engine::Collision& c) { return c.collider && c.collider->CompareTag("Tyre"); }
}  // namespace

void CarUnSetBoolEnabler::OnCollisionEnter(const engine::Collision& c) { OnCollisionStay(c); }

// Setting the flag again on each stay matters with two tyres: when one leaves, exit clears it, and
// the tyre still touching restores it.
void CarUnSetBoolEnabler::OnCollisionStay(const engine::Collision& c) {
  if (!IsTyre(c)) return;
  if (CarManager* hub = CarManager::Instance()) hub->CarUnSetBool = true;
}

void CarUnSetBoolEnabler::OnCollisionExit(const engine::Collision& c) {
  if (!IsTyre(c)) return;
  if (CarManager* hub = CarManager::Instance()) hub->CarUnSetBool = false;
}
