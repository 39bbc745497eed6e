/*
 * Collects the TyrePosition components of the direct children, in child order. Because copying
 * appends without clearing, Awake does it only for an empty list.
 */
#include "game/parts/KeepTyrePossesRef.h"

GAPCAR_REFLECT(KeepTyrePossesRef, engine::Behaviour) {
  t.Field("tyrePossesRef", &KeepTyrePossesRef::tyrePossesRef);
  t.Method("copyRefinList", &KeepTyrePossesRef::copyRefinList);
}

void KeepTyrePossesRef::Awake() {
  if (tyrePossesRef.empty()) copyRefinList();
}

void KeepTyrePossesRef::copyRefinList() {
  for (engine::Transform* child : transform()->children())
    if (auto* slot = child->gameObject()->GetComponent<TyrePosition>()) tyrePossesRef.push_back(slot);
}
