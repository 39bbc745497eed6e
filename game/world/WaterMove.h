#pragma once
// Scrolls a water surface's texture a little on every physics step, so the water seems to flow.
#include "engine/core/Core.h"

namespace engine {
class Renderer;
}

class WaterMove : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::Renderer> MeshRenderer;
  /// Added to the offset each step, in 1/100000 of the texture.
  engine::Vec2 offsetChanger{};

  void Start() override;
  void FixedUpdate() override;

 private:
  engine::Vec2 offset{};
};
