#pragma once
// Swipe panning of the build view.
#include "engine/core/Core.h"

namespace engine {
class Camera;
}

/// Pans the camera sideways while the first touch moves, unless a part is being dragged.
class ViewChanger : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::Camera> Cam;
  bool RightBool = false;
  bool LeftBool = false;

  void Update() override;
};
