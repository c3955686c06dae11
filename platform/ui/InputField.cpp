/*
 * Edits one line of text and raises signals as it changes or loses focus. Typing and backspace
 * build a new string and pass it to SetText, which applies the limit, updates the label and
 * notifies. Focus follows UISystem's selection through OnSelect and OnDeselect.
 */
#include "platform/ui/InputField.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/Utf8.h"

namespace engine::ui {

std::string InputField::Limited(std::string_view value) const {
  if (characterLimit <= 0) return std::string(value);
  return std::string(utf8::PrefixWithinUtf16(value, size_t(characterLimit)));
}

void InputField::SetTextWithoutNotify(std::string_view value) {
  text = Limited(value);
  UpdateLabel();
}

void InputField::SetText(std::string_view value) {
  std::string limited = Limited(value);
  // Compared after the cut, so typing into a full field raises nothing.
  if (limited == text) return;
  text = std::move(limited);
  UpdateLabel();
  onValueChanged.Raise(text);
}

void InputField::ActivateInputField() {
  if (!IsActiveAndEnabled() || IsDestroyed() || !IsInteractable()) return;
  GetWorld().GetSystem<UISystem>().SetSelected(this);
}

void InputField::DeactivateInputField() {
  if (IsSelected()) GetWorld().GetSystem<UISystem>().SetSelected(nullptr);
}

void InputField::OnSelect() {
  // Selecting by press also goes through here, so both ways of focusing agree.
  focused = IsInteractable();
}

void InputField::OnDeselect() {
  // A field selected while not interactable was not focused, so it ends no edit. The flag is
  // cleared before the signal, so handlers already see the field unfocused.
  if (!focused) return;
  focused = false;
  onEndEdit.Raise(text);
}

void InputField::AppendText(std::string_view utf8) {
  if (!focused || utf8.empty()) return;
  // A single line: control characters (line breaks, tabs) are not text here.
  std::string typed = text;
  // Bytes from 0x80 up pass, keeping multi-byte UTF-8 characters whole; the cast matters where
  // char is signed.
  for (char c : utf8)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) typed.push_back(c);
  SetText(typed);
}

void InputField::Backspace() {
  if (!focused || text.empty()) return;
  SetText(std::string_view(text).substr(0, text.size() - utf8::LastCodePointSize(text)));
}

void InputField::Submit() {
  if (!focused) return;
  onSubmit.Raise(text);
  DeactivateInputField();  // a submit handler may have done it already
}

void InputField::Awake() {
  Selectable::Awake();
  // Text set through Fields has bypassed the limit, so it is cut here, without onValueChanged.
  text = Limited(text);
  UpdateLabel();
}

void InputField::UpdateLabel() {
  if (Text* label = textComponent.Get()) label->text = text;
  if (Graphic* hint = placeholder.Get()) hint->SetEnabled(text.empty());
}

}  // namespace engine::ui

ENGINE_REGISTER_COMPONENT(engine::ui::InputField);
