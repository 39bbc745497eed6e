#include "game/tutorial/TutorialCollider.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/CarManager.h"
#include "game/tutorial/Tutorial_Level_2.h"
#include "game/ui/UIManager.h"

GAPCAR_REFLECT(TutorialCollider, engine::Behaviour) {}

namespace {

/// The car's colliders sit on the parts under its root, which carries the tag with the car's body.
bool IsPlayer(engine::Collider* c) {
  if (c->CompareTag("Player")) return true;
  engine::Rigidbody* body = c->attachedRigidbody();
  return body && body->CompareTag("Player");
}

}  // namespace

void TutorialCollider::OnTriggerEnter(engine::Collider* other) {
  if (!other || !IsPlayer(other)) return;
  UIManager* hud = UIManager::Instance();
  if (!hud) return;
  if (Tutorial_Level_2* tut = hud->gameObject()->GetComponent<Tutorial_Level_2>()) tut->SetEnabled(true);
}
