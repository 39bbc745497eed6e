#include "game/world/LiverScript.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/DOTweenAnimation.h"
#include "game/core/CarManager.h"

GAPCAR_REFLECT(LiverScript, engine::Behaviour) {
  t.Field("doAnimScript", &LiverScript::doAnimScript);
  t.Field("once", &LiverScript::once);
  t.Method("UnParent", &LiverScript::UnParent);
}

engine::Transform* LiverScript::Animated() const {
  const engine::DOTweenAnimation* a = doAnimScript.Get();
  if (!a) return transform();
  const engine::GameObject* animated = a->target.Get();
  return animated ? animated->transform() : a->transform();
}

void LiverScript::OnTriggerEnter(engine::Collider* other) {
  if (once || !other || other->gameObject()->layer() != engine::LayerMask::NameToLayer("Tyre")) return;
  CarManager* hub = CarManager::Instance();
  if (!hub) return;
  once = true;
  hub->MoveBool = false;
  hub->GoBool = false;
  if (engine::DOTweenAnimation* a = doAnimScript.Get()) a->DOPlay();
  hub->transform()->SetParent(Animated(), true);
  if (engine::Rigidbody* body = hub->Body()) body->SetIsKinematic(true);
}

void LiverScript::UnParent() {
  // Only a lever that took the car gives it back: the car may be riding something else.
  if (once) StartCoroutine(GiveBack());
}

engine::Routine LiverScript::GiveBack() {
  co_await engine::WaitForSeconds(0.5f);
  CarManager* hub = CarManager::Instance();
  if (!hub) co_return;
  // The car is handed back only if it is still on the lever; it drives again in any case, or a car taken off the
  // lever by something else would stand frozen for good.
  if (hub->transform()->parent() == Animated()) hub->transform()->SetParent(hub->CarPositioner.Get(), true);
  hub->GoBool = true;
  if (engine::Rigidbody* body = hub->Body()) body->SetIsKinematic(false);
}
