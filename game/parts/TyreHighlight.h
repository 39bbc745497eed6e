#pragma once
// A tyre slot's ghost marker of where a dragged tyre will land.
#include <vector>

#include "engine/core/Core.h"

/// A tyre slot's marker: one ghost mesh per tyre kind.
class TyreHighlight : public engine::MonoBehaviour {
 public:
  /// One per tyretype.
  std::vector<engine::Ref<engine::GameObject>> TyreMeshes;

  /// Shows only mesh `tyreIndex`; with `firstTime` hides the marker itself, so markers start hidden.
  void TyreSetter(int tyreIndex, bool firstTime);

  void OnEnable() override;
  void Start() override;
};
