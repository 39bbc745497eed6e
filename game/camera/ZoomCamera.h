#pragma once
// A scene-wide zoom flag.
#include "engine/core/Core.h"

namespace engine {
class Camera;
}

/// A scene-wide zoom flag.
class ZoomCamera : public engine::Singleton<ZoomCamera> {
 public:
  engine::Ref<engine::Camera> Cam;
  bool ZoomBool = false;

  void ZoomOut();
};
