/*
 * Turns tyre contacts with one trigger into the plank's tilt and the hub's isCarSwinging flag. The
 * first tyre to enter plays the tween and raises the flag, and a tyre leaving lowers it.
 */
#include "game/world/SeasawMove.h"

#include "engine/physics/BoxCollider.h"
#include "engine/tween/DOTweenAnimation.h"
#include "game/core/CarManager.h"

GAPCAR_REFLECT(SeasawMove, engine::Behaviour) {
  t.Field("doAnimScript", &SeasawMove::doAnimScript);
  t.Field("zeroFric", &SeasawMove::zeroFric);
  t.Field("once", &SeasawMove::once);
  t.Method("SetColliderSlip", &SeasawMove::SetColliderSlip);
}

namespace {
bool OnTyreLayer(const engine::Collider* c) {
  const int kTyre = engine::LayerMask::NameToLayer("Tyre");
  // A null collider counts as no tyre, so both trigger handlers pass their argument on unchecked.
  return c && c->gameObject()->layer() == kTyre;
}
}  // namespace

void SeasawMove::OnTriggerEnter(engine::Collider* other) {
  if (once || !OnTyreLayer(other)) return;
  once = true;
  if (engine::DOTweenAnimation* anim = doAnimScript.Get()) anim->DOPlay();
  // Raised even when no tween is assigned.
  if (CarManager* hub = CarManager::Instance()) hub->isCarSwinging = true;
}

void SeasawMove::OnTriggerExit(engine::Collider* other) {
  if (!OnTyreLayer(other)) return;
  if (CarManager* hub = CarManager::Instance()) hub->isCarSwinging = false;
}

void SeasawMove::SetColliderSlip() {
  for (engine::BoxCollider* box : gameObject()->GetComponents<engine::BoxCollider>()) box->SetSharedMaterial(zeroFric);
}
