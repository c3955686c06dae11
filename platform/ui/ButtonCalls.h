#pragma once
// What a button's click calls, as bound in the editor: named operations of components (the
// same operations the headless driver calls), run in list order on every click.
//
//   {"type": "ButtonCalls", "fields": {"onClick": [
//     {"target": "/Menu#GenericUIManager", "operation": "Play_ButtonClick"},
//     {"target": "/Menu#GenericUIManager", "operation": "ShowPanel__Ads", "arguments": ["3"]}]}}
//
// Arguments are written as text: "true" and "false" read as booleans, a number as a number,
// anything else as a string (an object path too).

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Signal.h"

namespace engine::ui {

struct ButtonCall {
  template <class V>
  void Fields(V& v) {
    v("target", target);
    v("operation", operation);
    v("arguments", arguments);
  }
  Ref<Component> target;  // "/Path#Type"; empty (destroyed) targets are skipped
  std::string operation;
  std::vector<std::string> arguments;
};

class ButtonCalls final : public Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("onClick", onClick);
  }

  void Invoke();  // runs every call, as a click does

  std::vector<ButtonCall> onClick;

 private:
  void Awake() override;  // listens to the Button on this object (added when missing)

  Connection clicked;
};

}  // namespace engine::ui
