/*
 * Latches a one-time press when a tyre or platform enters the trigger, and starts two tweens on
 * it. A collision with a tyre parents the car hub to this object and sets two hub flags; when the
 * hub's MinTyre later leaves the trigger, the hub goes back under CarPositioner and the flags are
 * cleared.
 */
#include "game/ui/BtnScript.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/tween/DOTweenAnimation.h"
#include "game/core/CarManager.h"
#include "game/parts/Tyre.h"

GAPCAR_REFLECT(BtnScript, engine::Behaviour) {
  t.Field("once", &BtnScript::once);
  t.Field("doAnimScript", &BtnScript::doAnimScript);
  t.Field("doBtnAnimScript", &BtnScript::doBtnAnimScript);
}

void BtnScript::OnTriggerEnter(engine::Collider* other) {
  if (!other || once) return;
  const int layer = other->gameObject()->layer();
  if (layer != engine::LayerMask::NameToLayer("Tyre") && layer != engine::LayerMask::NameToLayer("Platform")) return;
  // Set before the tweens start; while it stays set, further trigger entries return above and do
  // not replay them.
  once = true;
  if (engine::DOTweenAnimation* a = doAnimScript.Get()) a->DOPlay();
  if (engine::DOTweenAnimation* a = doBtnAnimScript.Get()) a->DOPlay();
}

void BtnScript::OnCollisionEnter(const engine::Collision& c) {
  if (!c.collider || c.collider->gameObject()->layer() != engine::LayerMask::NameToLayer("Tyre")) return;
  spdlog::info("Collided 0");
  spdlog::info("Collided 1");
  CarManager* hub = CarManager::Instance();
  if (!hub) return;
  hub->transform()->SetParent(transform(), true);
  hub->OnMovingTable = true;
  hub->CarUnSetBool = true;
  if (engine::DOTweenAnimation* a = doAnimScript.Get()) {
    // The new end value must be in place before RecreateTween, which precedes DOPlay so the tween
    // played is the rebuilt one.
    a->endValueV3 = {};
    a->RecreateTween();
    a->DOPlay();
  }
}

void BtnScript::OnTriggerExit(engine::Collider* other) {
  CarManager* hub = CarManager::Instance();
  if (!other || !hub) return;
  const ::Tyre* min = hub->MinTyre.Get();
  if (!min || other->gameObject() != min->gameObject()) return;
  // If the hub has moved under another parent since, that parent and the flags are left alone.
  if (hub->transform()->parent() != transform()) return;
  hub->transform()->SetParent(hub->CarPositioner.Get(), true);
  hub->OnMovingTable = false;
  hub->CarUnSetBool = false;
}
