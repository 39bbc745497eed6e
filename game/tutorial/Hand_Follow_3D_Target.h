#pragma once
// Keeps a canvas element over a moving 3D object, clamped inside the canvas, with a second hand image trailing
// it. Only what is drawn moves: it never touches the physics.
#include "engine/core/Core.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

class Hand_Follow_3D_Target : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::GameObject> WorldObject;
  engine::Ref<engine::RectTransform> UI_Element;
  engine::Ref<engine::RectTransform> CanvasRect;
  engine::Ref<engine::Camera> _Main_Camera;
  float Min_X = 0, Max_X = 0, Min_Y = 0, Max_Y = 0;
  engine::Ref<engine::GameObject> dummy_Hand;
  engine::Ref<engine::RectTransform> dummyhandrect;
  /// The last position over the object while it was in front of the camera.
  engine::Vec2 WorldObject_ScreenPosition{0, 0};

  void OnEnable() override;
  void Start() override;
  void Update() override;
};
