/*
 * A collider on the Platform or Tyre layer activates the extra bodies and makes parentRig
 * non-kinematic, which hands it to the physics. There is no once-only latch: a further entry sets
 * the same states again.
 */
#include "game/world/CircleHurdle.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

GAPCAR_REFLECT(CircleHurdle, engine::Behaviour) {
  t.Field("parentRig", &CircleHurdle::parentRig);
  t.Field("extraBodies", &CircleHurdle::extraBodies);
}

void CircleHurdle::OnTriggerEnter(engine::Collider* other) {
  if (!other) return;
  const int layer = other->gameObject()->layer();
  if (layer != engine::LayerMask::NameToLayer("Platform") && layer != engine::LayerMask::NameToLayer("Tyre")) return;
  for (const engine::Ref<engine::GameObject>& body : extraBodies)
    if (engine::GameObject* go = body.Get()) go->SetActive(true);
  if (engine::Rigidbody* rig = parentRig.Get()) rig->SetIsKinematic(false);
}
