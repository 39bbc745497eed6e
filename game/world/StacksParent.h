#pragma once
// The block stack carried on the car (cargo levels). The drive reads only the count of blocks on the car: the
// level-complete panel waits until they have been unloaded.
#include "engine/core/Core.h"

class StacksParent : public engine::Singleton<StacksParent> {
 public:
  /// Blocks now on the car.
  int32_t StackCounter = 0;
  /// Copy of the stored count set by the rebuild (informational).
  int32_t StackCounterRetry = 0;
};
