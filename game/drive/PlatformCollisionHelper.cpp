/*
 * Sets the car's shared SpeedFactor2 from physics contacts with objects on the "Unlit" layer: 1.2
 * while a contact lasts, 2.4 when one ends.
 */
#include "game/drive/PlatformCollisionHelper.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/core/CarManager.h"

GAPCAR_REFLECT(PlatformCollisionHelper, engine::Behaviour) {}

namespace {
bool OnGround(const engine::Collision& c) {
  const int unlit = engine::LayerMask::NameToLayer("Unlit");
  if (c.collider && c.collider->gameObject()->layer() == unlit) return true;
  return c.gameObject && c.gameObject->layer() == unlit;
}
}  // namespace

void PlatformCollisionHelper::OnCollisionStay(const engine::Collision& c) {
  if (!OnGround(c)) return;
  // Written at every stay callback, so a lasting contact sets 1.2 again after another one has
  // ended.
  if (CarManager* hub = CarManager::Instance()) hub->SpeedFactor2 = 1.2f;
}

void PlatformCollisionHelper::OnCollisionExit(const engine::Collision& c) {
  if (!OnGround(c)) return;
  if (CarManager* hub = CarManager::Instance()) hub->SpeedFactor2 = 2.4f;
}
