#pragma once
// Keeps its object at the distance it had from a target when the level started (a bird trailing a toy plane).
#include "engine/core/Core.h"

class FollowObj : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::Transform> Target;
  /// Target's position minus this object's, taken at start.
  engine::Vec3 offset{};
  /// Keep this object's own height.
  bool IgnoreY = false;

  void Start() override;
  void Update() override;
};
