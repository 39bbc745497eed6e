#pragma once
// How a weight's design is shown: on the weight itself and on a weight slot's ghost marker.
#include <vector>

#include "engine/core/Core.h"

/// A weight slot's marker: one ghost mesh per weight design.
class WeightHighlight : public engine::MonoBehaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> WeightMeshes;

  /// Makes `WeightIndex` the car's weight design, shows only that mesh and hides the marker itself.
  void WeightSetter(int WeightIndex);
  void Start() override;
};

/// Shows a weight in the car's weight design.
class WeightMeshParent : public engine::MonoBehaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> WeightMeshes;

  /// Makes `IndexNo` the car's weight design and shows only that mesh.
  void WeightSetter(int IndexNo);
  void Start() override;
};
