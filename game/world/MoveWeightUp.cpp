/*
 * Starts a lift's tween on the first accepted entry, with forCar choosing which test the entering
 * collider must pass.
 */
#include "game/world/MoveWeightUp.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/DOTweenAnimation.h"

GAPCAR_REFLECT(MoveWeightUp, engine::Behaviour) {
  t.Field("doAnim", &MoveWeightUp::doAnim);
  t.Field("once", &MoveWeightUp::once);
  t.Field("forCar", &MoveWeightUp::forCar);
}

void MoveWeightUp::OnTriggerEnter(engine::Collider* other) {
  if (once || !other) return;
  engine::Rigidbody* weight = nullptr;
  if (forCar) {
    if (other->CompareTag("Untagged")) return;
  } else {
    weight = other->attachedRigidbody();
    if (!other->CompareTag("WeightUp") || !weight) return;
  }
  // Set only after the tests, so an object that does not qualify leaves the lift ready.
  once = true;
  if (engine::DOTweenAnimation* a = doAnim.Get()) a->DOPlay();
  // Weight stays null in the forCar case, so the car's body is not made kinematic here.
  if (weight) weight->SetIsKinematic(true);
}
