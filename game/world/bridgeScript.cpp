/*
 * Plays the fold tween when a Platform or Tyre collider enters the trigger, unless the hub has
 * inHand set.
 */
#include "game/world/bridgeScript.h"

#include "engine/physics/Collider.h"
#include "engine/tween/DOTweenAnimation.h"
#include "game/core/CarManager.h"

GAPCAR_REFLECT(bridgeScript, engine::Behaviour) { t.Field("doTweenAnim", &bridgeScript::doTweenAnim); }

void bridgeScript::OnTriggerEnter(engine::Collider* other) {
  const int kPlatform = engine::LayerMask::NameToLayer("Platform");
  const int kTyre = engine::LayerMask::NameToLayer("Tyre");
  if (!other) return;
  const int layer = other->gameObject()->layer();
  if (layer != kPlatform && layer != kTyre) return;
  CarManager* hub = CarManager::Instance();
  // With no hub nothing counts as held, and the fold still plays.
  if (hub && hub->inHand) return;
  if (engine::DOTweenAnimation* anim = doTweenAnim.Get()) anim->DOPlay();
}
