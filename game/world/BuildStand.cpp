/*
 * Polls CarManager's GoBool on each physics step and drops once, with m_dropped as the latch.
 */
#include "game/world/BuildStand.h"

#include "engine/physics/Collider.h"
#include "engine/tween/DOTween.h"
#include "game/core/CarManager.h"

GAPCAR_REFLECT(BuildStand, engine::Behaviour) {
  t.Field("dropDistance", &BuildStand::dropDistance);
  t.Field("dropDuration", &BuildStand::dropDuration);
}

void BuildStand::FixedUpdate() {
  if (m_dropped) return;
  CarManager* hub = CarManager::Instance();
  if (!hub || !hub->GoBool) return;
  m_dropped = true;
  // The colliders go off before the sink begins, so the stand stops carrying the car at once.
  for (engine::Collider* c : GetComponentsInChildren<engine::Collider>()) c->SetEnabled(false);
  // The callback runs dropDuration later, when the object may be gone, hence the Ref.
  engine::Ref<engine::GameObject> self(gameObject());
  engine::DOLocalMoveY(transform(), transform()->localPosition().y - dropDistance, dropDuration).OnComplete([self] {
    if (engine::GameObject* go = self.Get()) go->SetActive(false);
  });
}
