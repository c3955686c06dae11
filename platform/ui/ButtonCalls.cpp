#include "platform/ui/ButtonCalls.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/Button.h"

namespace engine::ui {

void ButtonCalls::Awake() {
  Button* button = GetGameObject().GetComponent<Button>();
  if (!button) button = &GetGameObject().AddComponent<Button>();
  clicked = button->onClick.Connect([this] { Invoke(); });
}

void ButtonCalls::Invoke() {
  // A call may load a scene or destroy this button: walk a copy of the targets.
  const std::vector<ButtonCall> calls = onClick;
  for (const ButtonCall& call : calls) {
    Component* target = call.target.Get();
    if (!target) continue;
    if (!TypeRegistry::Call(*target, call.operation))
      Log::WarningOnce(
          DebugName() + call.operation,
          "ButtonCalls: " + target->DebugName() + " has no operation '" + call.operation + "'",
          this);
  }
}

}  // namespace engine::ui

ENGINE_REGISTER_COMPONENT(engine::ui::ButtonCalls);
