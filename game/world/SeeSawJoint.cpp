#include "game/world/SeeSawJoint.h"

#include "engine/tween/DOTween.h"

GAPCAR_REFLECT(SeeSawJoint, engine::Behaviour) {}

void SeeSawJoint::Start() {
  // On the step clock: a bolt may carry a collider, and the level must play alike at every frame rate.
  engine::DOLocalRotate(transform(), {0, 30, 0}, 0.25f).SetUpdate(engine::UpdateType::Fixed);
}
