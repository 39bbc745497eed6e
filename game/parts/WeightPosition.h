#pragma once
// A weight slot.
#include <vector>

#include "engine/core/Core.h"

class Weight;
class WeightHighlight;

/// A weight slot (tagged "WeightPos").
class WeightPosition : public engine::MonoBehaviour {
 public:
  bool isPositionOccupied = false;
  engine::Ref<::Weight> Weight;
  engine::Ref<::WeightHighlight> WeightHighlighter;
};
