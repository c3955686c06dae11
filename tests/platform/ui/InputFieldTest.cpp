// Input fields: focus, typing, submit versus end of edit, character limits.

#include <gtest/gtest.h>

#include "platform/ui/InputField.h"
#include "tests/platform/ui/UITestScene.h"

namespace uitest {
namespace {

using Log = std::vector<std::string>;

// Runs a single-line input field through simulated taps, text and keys, and checks its text and
// the order of its callbacks. FieldScene builds the field with a child label and a second box to
// tap. The three callbacks append to the inherited log, so one comparison covers which events
// fired, with what text and in what order. Input has an effect only once the field has focus, from
// a tap or from ActivateInputField.
struct FieldScene : UIScene {
  FieldScene() {
    GameObject& go = Box("Name", {300, 300}).GetGameObject();
    field = &go.AddComponent<InputField>();
    label =
        &Element("Label", &go, {0, 0}, {1, 1}, {0, 0}, {0, 0}).GetGameObject().AddComponent<Text>();
    // The label covers the whole box, so it is taken out of hit tests and taps land on the field
    // itself.
    label->raycastTarget = false;
    field->textComponent = label;
    field->onValueChanged.ConnectForever(
        [this](const std::string& t) { log.push_back("changed:" + t); });
    field->onSubmit.ConnectForever([this](const std::string& t) { log.push_back("submit:" + t); });
    field->onEndEdit.ConnectForever([this](const std::string& t) { log.push_back("end:" + t); });
    Box("Elsewhere", {800, 300});
  }
  // Injected text is handled in the following Step, so one call is one frame of input: "Ro" and
  // then "sie" log two changes, not one.
  void Type(std::string_view text) {
    ui.InjectText(text);
    Step();
  }
  void Key(UIKey key) {
    ui.InjectKey(key);
    Step();
  }
  InputField* field = nullptr;
  Text* label = nullptr;
};

TEST(UIInputField, EnterSubmitsAndThenEndsTheEdit) {
  FieldScene s;
  s.Tap({300, 300});
  ASSERT_TRUE(s.field->IsFocused());
  EXPECT_EQ(s.ui.FocusedInputField(), s.field);
  s.Type("Ro");
  s.Type("sie");
  s.Key(UIKey::Submit);
  EXPECT_EQ(s.log, (Log{"changed:Ro", "changed:Rosie", "submit:Rosie", "end:Rosie"}));
  EXPECT_FALSE(s.field->IsFocused());
  EXPECT_EQ(s.label->text, "Rosie");
}

TEST(UIInputField, LeavingTheFieldEndsTheEditWithoutSubmitting) {
  FieldScene s;
  s.Tap({300, 300});
  s.Type("Fern");
  s.Tap({800, 300});
  EXPECT_EQ(s.log, (Log{"changed:Fern", "end:Fern"}));
  EXPECT_FALSE(s.field->IsFocused());

  s.log.clear();
  // With no typing in between, ending an edit still reports the current text and logs no change.
  s.field->ActivateInputField();
  s.field->DeactivateInputField();
  s.field->ActivateInputField();
  s.field->GetGameObject().SetActive(false);  // hiding a focused field ends its edit too
  EXPECT_EQ(s.log, (Log{"end:Fern", "end:Fern"}));
  EXPECT_EQ(s.ui.Selected(), nullptr);
}

TEST(UIInputField, TypingIsIgnoredWithoutFocusAndKeysEditTheText) {
  FieldScene s;
  // Text that arrives without focus is dropped, not kept for later: the edit below starts from
  // empty and gives "Bob", not "lostBob".
  s.Type("lost");
  s.Key(UIKey::Submit);
  EXPECT_TRUE(s.log.empty());
  s.field->ActivateInputField();
  s.Type("Bo\nb");  // a single line: the break is dropped
  s.Key(UIKey::Backspace);
  s.Key(UIKey::Backspace);
  EXPECT_EQ(s.field->GetText(), "B");
  EXPECT_EQ(s.log, (Log{"changed:Bob", "changed:Bo", "changed:B"}));
}

TEST(UIInputField, CharacterLimitCutsTypedAndAssignedText) {
  // The limit counts UTF-16 units and 0 means no limit. Spaces count too: 14 keeps two spaces and
  // the twelve units of "Sir Wigglesw".
  struct Case {
    int limit;
    const char* assigned;
    const char* expected;
  } cases[] = {
      {5, "Bramblewood", "Bramb"},
      {0, "Bramblewood", "Bramblewood"},
      {14, "  Sir Wigglesworth III  ", "  Sir Wigglesw"},
      {3,
       "a\xF0\x9F\x90\xBA"
       "b",
       "a\xF0\x9F\x90\xBA"},          // the wolf face takes two units
      {2, "a\xF0\x9F\x90\xBA", "a"},  // and is never split
  };
  for (const Case& c : cases) {
    FieldScene s;
    s.field->characterLimit = c.limit;
    s.field->SetText(c.assigned);
    EXPECT_EQ(s.field->GetText(), c.expected) << c.assigned << " limit " << c.limit;
  }

  FieldScene s;
  s.field->characterLimit = 4;
  s.field->ActivateInputField();
  s.Type("Pi");
  s.Type("pp");
  s.Type("in");  // full: nothing changes
  EXPECT_EQ(s.field->GetText(), "Pipp");
  EXPECT_EQ(s.log, (Log{"changed:Pi", "changed:Pipp"}));
  // This makes room for one more unit. The accented letter is two bytes but one unit, so it fits;
  // a limit counted in bytes would refuse it.
  s.Key(UIKey::Backspace);
  s.Type("\xC3\xA9");  // e acute: one unit
  EXPECT_EQ(s.field->GetText(), "Pip\xC3\xA9");
  // One backspace takes away both bytes of the letter.
  s.Key(UIKey::Backspace);
  EXPECT_EQ(s.field->GetText(), "Pip");
}

TEST(UIInputField, NonInteractableFieldsCannotBeFocused) {
  FieldScene s;
  // The group sits on the field's own object and blocks focus from a tap and from code alike.
  s.field->GetGameObject().AddComponent<CanvasGroup>().interactable = false;
  s.Tap({300, 300});
  EXPECT_FALSE(s.field->IsFocused());
  s.field->ActivateInputField();
  EXPECT_FALSE(s.field->IsFocused());
}

}  // namespace
}  // namespace uitest
