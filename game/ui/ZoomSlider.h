#pragma once
// The zoom slider: while it is touched the camera stops following and the rest of the HUD hides; the camera
// reads the slider's value through the HUD.
#include "engine/core/Core.h"
#include "engine/ui/PointerEventData.h"

namespace engine {
class Slider;
}

// Declares its press and release: the slider on the same object declares them too, and the event system hands
// an event only to the components of that object that declare it.
class ZoomSlider : public engine::MonoBehaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  engine::Ref<engine::Slider> Slider;

  void Start() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
};
