#include "platform/fps/ActionButton.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/ui/CanvasGroup.h"

ENGINE_REGISTER_COMPONENT(engine::ActionButton);

namespace engine {

bool ActionButton::Clicked() const {
  return pressStamped && pressFrame == Time::FrameCount() && IsActiveAndEnabled();
}

bool ActionButton::TakesInput() const {
  return IsActiveAndEnabled() && ui::CanvasGroup::EffectOn(GetGameObject()).interactable;
}

void ActionButton::Press() {
  if (!TakesInput() || held) return;
  held = true;
  holder = kScriptedPointer;
  pressStamped = true;
  pressFrame = Time::FrameCount();
}

void ActionButton::Release() {
  held = false;
}

void ActionButton::OnPointerDown(const ui::PointerEventData& event) {
  if (!TakesInput() || held) return;
  Press();
  holder = event.pointerId;
}

void ActionButton::OnPointerUp(const ui::PointerEventData& event) {
  if (held && holder == event.pointerId) Release();
}

void ActionButton::OnDisable() {
  Release();
  pressStamped = false;  // a press the frame has not seen yet goes with it
}

ActionButton* ActionButton::FindInChildren(const GameObject& root, std::string_view name) {
  if (root.Name() == name)
    if (auto* button = root.GetComponent<ActionButton>()) return button;
  for (const Transform* child : root.GetTransform().Children())
    if (ActionButton* found = FindInChildren(child->GetGameObject(), name)) return found;
  return nullptr;
}

ActionButton* ActionButton::Find(const World& world, std::string_view name) {
  for (ActionButton* button : world.FindObjectsByType<ActionButton>(true))
    if (button->GetGameObject().Name() == name) return button;
  return nullptr;
}

}  // namespace engine
