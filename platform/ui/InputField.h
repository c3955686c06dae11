#pragma once
// A single-line text entry. Pressing it (or ActivateInputField) focuses it; while focused it
// takes typed text, backspace and Enter from UISystem. Enter raises onSubmit and then ends the
// edit; losing focus for any other reason (pressing elsewhere, DeactivateInputField, being
// disabled) only ends the edit, which raises onEndEdit. So a submit is never confused with the
// player just leaving the field.
//
// characterLimit counts UTF-16 code units (0 = no limit); it cuts typed and assigned text.

#include <string>
#include <string_view>

#include "platform/engine/Signal.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace engine::ui {

class InputField final : public Selectable {
 public:
  template <class V>
  void Fields(V& v) {
    v("interactable", interactable);
    v("text", text);
    v("characterLimit", characterLimit);
    v("textComponent", textComponent);
    v("placeholder", placeholder);
  }

  int characterLimit = 0;
  Ref<Text> textComponent;   // shows the text
  Ref<Graphic> placeholder;  // shown while the text is empty

  Signal<const std::string&> onValueChanged;
  Signal<const std::string&> onEndEdit;  // on losing focus, Enter included
  Signal<const std::string&> onSubmit;   // on Enter, before onEndEdit

  const std::string& GetText() const { return text; }
  void SetText(std::string_view value);  // cut to the limit; onValueChanged if changed
  void SetTextWithoutNotify(std::string_view value);
  bool IsFocused() const { return focused; }
  void ActivateInputField();    // focus (when active and interactable)
  void DeactivateInputField();  // unfocus: onEndEdit

  // Editing while focused (UISystem forwards the keyboard here).
  void AppendText(std::string_view utf8);
  void Backspace();
  void Submit();

 private:
  void Awake() override;
  void OnSelect() override;
  void OnDeselect() override;
  std::string Limited(std::string_view value) const;
  void UpdateLabel();

  std::string text;
  bool focused = false;
};

}  // namespace engine::ui
