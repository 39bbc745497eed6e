#pragma once
// The visible design of a body segment (and of the main body): one object per body design.
#include <vector>

#include "engine/core/Core.h"

class PlatformMesh : public engine::MonoBehaviour {
 public:
  /// One per platformtype.
  std::vector<engine::Ref<engine::GameObject>> PlatformMeshes;

  /// Makes `IndexNo` the car's body design and shows only that design.
  void PlatformSetter(int IndexNo);
  /// Takes the car's current design whenever it becomes active.
  void OnEnable() override;
};
