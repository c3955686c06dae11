/*
 * Raises onClick for a left-button click, using the same Click() that code can call directly, so
 * both obey the same checks.
 */
#include "platform/ui/Button.h"

#include "platform/engine/TypeRegistry.h"

namespace engine::ui {

bool Button::Click() {
  if (!IsActiveAndEnabled() || IsDestroyed() || !IsInteractable()) return false;
  onClick.Raise();
  return true;
}

void Button::OnPointerClick(const PointerEventData& event) {
  if (event.button != PointerButton::Left) return;
  Click();
}

}  // namespace engine::ui

ENGINE_REGISTER_COMPONENT(engine::ui::Button);
