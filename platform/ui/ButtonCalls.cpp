/*
 * Connects to the Button's onClick when the component awakes and, on each click, runs the listed
 * calls in order. Each call's text arguments are converted to typed ones and passed to the
 * target's named operation through the TypeRegistry, and failures are logged as warnings.
 */
#include "platform/ui/ButtonCalls.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/OperationList.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/math/Numbers.h"
#include "platform/ui/Button.h"

namespace engine::ui {
namespace {

// The order of the tests decides the type. "3" becomes an exact number that also carries the
// integer 3, "2.5" only a double, and "True" a string, because the match is case-sensitive.
OperationArg ArgumentOf(const std::string& text) {
  OperationArg a;
  if (text == "true" || text == "false") {
    a.kind = OperationArg::Kind::Bool;
    a.flag = text == "true";
  } else if (const auto whole = numbers::ParseInt64(text)) {
    a.kind = OperationArg::Kind::Number;
    a.number = double(*whole);
    a.exact = true;
    a.integer = *whole;
  } else if (const auto number = numbers::ParseDouble(text)) {
    a.kind = OperationArg::Kind::Number;
    a.number = *number;
  } else {
    a.kind = OperationArg::Kind::String;
    a.text = text;
  }
  return a;
}

}  // namespace

void ButtonCalls::Awake() {
  Button* button = GetGameObject().GetComponent<Button>();
  if (!button) button = &GetGameObject().AddComponent<Button>();
  clicked = button->onClick.Connect([this] { Invoke(); });
}

void ButtonCalls::Invoke() {
  // A call may load a scene or destroy this button: walk a copy of the targets.
  const std::vector<ButtonCall> calls = onClick;
  World& world = GetWorld();
  for (const ButtonCall& call : calls) {
    // Resolved just before use, since an earlier call in the list may have destroyed this target.
    Component* target = call.target.Get();
    if (!target) continue;
    OperationCall args;
    for (const std::string& text : call.arguments) args.args.push_back(ArgumentOf(text));
    // Lets an operation turn a text argument into an object, looked up by path in this button's
    // world.
    args.findObject = [&world](std::string_view path) { return world.FindObjectByPath(path); };
    switch (TypeRegistry::Call(*target, call.operation, args)) {
      case TypeRegistry::CallResult::Done:
        break;
      case TypeRegistry::CallResult::NoOperation:
        // The key joins this component's name with the operation, so repeated clicks don't repeat
        // the warning.
        Log::WarningOnce(
            DebugName() + call.operation,
            "ButtonCalls: " + target->DebugName() + " has no operation '" + call.operation + "'",
            this);
        break;
      case TypeRegistry::CallResult::BadArguments:
        Log::WarningOnce(DebugName() + call.operation,
                         "ButtonCalls: " + call.operation + " " + args.error, this);
        break;
    }
  }
}

}  // namespace engine::ui

ENGINE_REGISTER_COMPONENT(engine::ui::ButtonCalls);
