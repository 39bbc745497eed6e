#pragma once
// The flag at a checkpoint: raised in two turns when the car passes, swapping the untaken flag for the taken one.
#include "engine/core/Core.h"

class CheckPointFlag : public engine::MonoBehaviour {
 public:
  /// Shown before the checkpoint is taken.
  engine::Ref<engine::GameObject> ParentFlag;
  /// Shown once it is taken.
  engine::Ref<engine::GameObject> ChildFlag;

  /// Turns the flag to 90° about its local z, swaps the flags, turns on to 180°, then brings back the hold hint.
  void FlagRotator();
};
