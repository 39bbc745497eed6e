/*
 * Waits maxWait seconds after the first Platform-layer collider enters, then makes the stair's
 * body non-kinematic so that physics moves it.
 */
#include "game/world/StairChecker.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

GAPCAR_REFLECT(StairChecker, engine::Behaviour) {
  t.Field("maxWait", &StairChecker::maxWait);
  t.Field("stairRigidbody", &StairChecker::stairRigidbody);
}

// Each enable resets the delay to 1.5, whatever it held before.
void StairChecker::OnEnable() { maxWait = 1.5f; }

void StairChecker::OnTriggerEnter(engine::Collider* other) {
  if (m_counting || !other || other->gameObject()->layer() != engine::LayerMask::NameToLayer("Platform")) return;
  m_counting = true;
  StartCoroutine(Fall());
}

engine::Routine StairChecker::Fall() {
  co_await engine::WaitForSeconds(maxWait);
  if (engine::Rigidbody* body = stairRigidbody.Get()) body->SetIsKinematic(false);
}
