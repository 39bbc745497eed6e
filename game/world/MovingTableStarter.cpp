/*
 * Starts every tween in Tweens on the first trigger entry by a collider whose layer is not Unlit;
 * Once then turns later entries away.
 */
#include "game/world/MovingTableStarter.h"

#include "engine/physics/Collider.h"
#include "engine/tween/DOTweenAnimation.h"

GAPCAR_REFLECT(MovingTableStarter, engine::Behaviour) { t.Field("Tweens", &MovingTableStarter::Tweens); }

void MovingTableStarter::OnTriggerEnter(engine::Collider* other) {
  if (Once || !other || other->gameObject()->layer() == engine::LayerMask::NameToLayer("Unlit")) return;
  Once = true;
  for (const engine::Ref<engine::DOTweenAnimation>& t : Tweens)
    if (engine::DOTweenAnimation* a = t.Get()) a->DOPlay();
}
