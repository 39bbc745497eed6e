#pragma once
// A platform slot along the car.
#include <vector>

#include "engine/core/Core.h"

/// A platform slot along the car.
class PlatformPosition : public engine::MonoBehaviour {
 public:
  bool isPositionOccupied = false;
};
