#pragma once
/// Buttons: a tap (press and release on the same button while it is interactable) runs the click handlers.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  /// Handlers bound in content ("onClick": [calls]) run first, then those added by code.
  UIEvent<> onClick;

  /// Runs the click handlers now, as code presses a button: the same handlers in the same order as a tap, but
  /// without the interactable check (as invoking the click event does).
  void Press() { onClick.Invoke(); }

  void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
