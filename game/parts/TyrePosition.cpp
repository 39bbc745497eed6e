/*
 * Keeps track of the tyres overlapping a slot. The trigger callbacks of TyrePosSupport add to and
 * remove from the TriggeredTyre list of the slot it refers to, and Tyre::OnTriggerEnter reads that
 * list to decide whether a dragged tyre may land there.
 */
#include "game/parts/TyrePosition.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "game/parts/TyreHighlight.h"
#include "game/parts/Tyre.h"

GAPCAR_REFLECT(TyrePosition, engine::Behaviour) {
  t.Field("isPositionOccupied", &TyrePosition::isPositionOccupied);
  t.Field("Tyre", &TyrePosition::Tyre);
  t.Field("TriggeredTyre", &TyrePosition::TriggeredTyre);
  t.Field("TyreHighlight", &TyrePosition::TyreHighlight);
}

GAPCAR_REFLECT(TyrePosSupport, engine::Behaviour) {
  t.Field("TyrePosition", &TyrePosSupport::TyrePosition);
}

bool TyrePosition::IsFree() const {
  return gameObject()->activeInHierarchy() && !isPositionOccupied && TriggeredTyre.empty();
}

bool TyrePosition::TriggeredContains(const ::Tyre* t) const {
  return std::any_of(TriggeredTyre.begin(), TriggeredTyre.end(), [t](const engine::Ref<::Tyre>& r) { return r.Get() == t; });
}

namespace {
::Tyre* TyreOf(engine::Collider* other) {
  if (!other || !other->CompareTag("Tyre")) return nullptr;
  // The tagged collider may sit on a child object, so the tyre is also searched for among its
  // parents.
  return other->GetComponentInParent<::Tyre>();
}
}  // namespace

void TyrePosSupport::Record(engine::Collider* other) {
  ::TyrePosition* slot = TyrePosition.Get();
  ::Tyre* tyre = TyreOf(other);
  if (!slot || !tyre) return;
  // Testing for at most one entry before adding caps the list at two. The second entry is enough
  // to make Tyre::OnTriggerEnter refuse the slot.
  if (slot->TriggeredTyre.size() <= 1 && !slot->TriggeredContains(tyre)) slot->TriggeredTyre.push_back(tyre);
}

void TyrePosSupport::OnTriggerEnter(engine::Collider* other) { Record(other); }
// A third tyre turned away on entry gets recorded here once another has left. The duplicate test
// in Record keeps these repeated calls from adding a tyre twice.
void TyrePosSupport::OnTriggerStay(engine::Collider* other) { Record(other); }

void TyrePosSupport::OnTriggerExit(engine::Collider* other) {
  ::TyrePosition* slot = TyrePosition.Get();
  ::Tyre* tyre = TyreOf(other);
  if (!slot || !tyre) return;
  auto& list = slot->TriggeredTyre;
  list.erase(std::remove_if(list.begin(), list.end(), [tyre](const engine::Ref<::Tyre>& r) { return r.Get() == tyre; }),
             list.end());
}
