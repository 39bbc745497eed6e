/*
 * Keeps the set of the holder's solid colliders that are inside. onCarEnter fires when the first
 * one joins an empty set and onCarExit when the last one leaves, so a holder with several
 * colliders is announced once each way.
 */
#include "game/world/CargoArea.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/world/StacksParent.h"

GAPCAR_REFLECT(CargoArea, engine::Behaviour) {
  t.Field("onCarEnter", &CargoArea::onCarEnter);
  t.Field("onCarExit", &CargoArea::onCarExit);
}

namespace {

bool IsHolder(const engine::Collider* c) {
  if (!c || c->isTrigger()) return false;
  const StacksParent* stacks = StacksParent::Instance();
  const engine::Rigidbody* holder = stacks ? stacks->rb.Get() : nullptr;
  return holder && c->attachedRigidbody() == holder;
}

}  // namespace

void CargoArea::OnTriggerEnter(engine::Collider* other) {
  if (!IsHolder(other)) return;
  const bool first = m_inside.empty();
  m_inside.insert(other->GetInstanceID());
  if (first) onCarEnter.Invoke();
}

void CargoArea::OnTriggerExit(engine::Collider* other) {
  // Goes by the stored id, not by IsHolder, so a collider that was let in is still removed if
  // StacksParent has gone since.
  if (!other || m_inside.erase(other->GetInstanceID()) == 0) return;
  if (m_inside.empty()) onCarExit.Invoke();
}
