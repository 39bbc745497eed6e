#pragma once
// The zoom slider: while it is touched the camera stops following and the rest of the HUD hides; the camera
// reads the slider's value through the HUD.
#include "engine/core/Core.h"

namespace engine {
class Slider;
}

class ZoomSlider : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::Slider> Slider;

  void Start() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
};
