#pragma once
// The tyre slots of one body design.
#include <vector>

#include "engine/core/Core.h"
#include "game/parts/TyrePosition.h"

/// The tyre slots of one body design, in numbering order.
class KeepTyrePossesRef : public engine::MonoBehaviour {
 public:
  std::vector<engine::Ref<TyrePosition>> tyrePossesRef;

  /// Fills an empty list from the children's slots on creation.
  void Awake() override;
  /// Appends the TyrePosition of each child object, in child order.
  void copyRefinList();
};
