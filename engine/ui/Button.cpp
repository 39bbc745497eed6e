/*
 * Reflects the button's event and Press for content, and runs the handlers for left clicks on an
 * active, interactable button.
 */
#include "engine/ui/Button.h"

#include "engine/core/Reflection.h"

namespace engine {

GAPCAR_REFLECT(engine::Button, engine::Selectable) {
  t.Field("onClick", &Button::onClick);
  t.Method("Press", &Button::Press);
}

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace engine
