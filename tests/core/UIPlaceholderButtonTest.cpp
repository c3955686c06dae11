// A placeholder button's tap: its log line, and the "COMING SOON" message's 0.2 s pop, 1.2 s at
// full size and 0.25 s fade, on real time.

#include <gtest/gtest.h>

#include "core/UIPlaceholderButton.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/core/HudTestScene.h"

namespace hudtest {
namespace {

using Quillmere::UI::UIPlaceholderButton;

struct PlaceholderScene : HudScene {
  explicit PlaceholderScene(bool withLabel) {
    // Created inactive so that the feature name and the label are set before the component first
    // wakes at SetActive below.
    GameObject& go = world.CreateObject("DailyGiftButton", false);
    go.GetTransform().SetParent(&canvasObject->GetTransform(), false);
    button = &go.AddComponent<Button>();
    placeholder = &go.AddComponent<UIPlaceholderButton>();
    placeholder->feature = "Daily gift";
    if (withLabel) {
      label = &Object("ComingSoon").AddComponent<Text>();
      placeholder->messageLabel = label;
    }
    go.SetActive(true);
    // Drops whatever setup logged, so the tests can count one entry per tap.
    Log::Clear();
  }
  // Valid only in a scene built with a label, as is LabelScale; without one the pointer stays
  // null.
  GameObject& LabelObject() const { return label->GetGameObject(); }
  float LabelScale() const { return label->GetTransform().LocalScale().x; }

  Button* button = nullptr;
  UIPlaceholderButton* placeholder = nullptr;
  Text* label = nullptr;
};

TEST(UIPlaceholderButton, ATapLogsWhatTheButtonWillDoEvenWithoutAMessageLabel) {
  PlaceholderScene s(/*withLabel=*/false);
  ASSERT_TRUE(s.button->Click());
  // The line names both the feature and the object, so a tap can be traced to its button in the
  // scene.
  EXPECT_TRUE(
      Log::Contains("[Placeholder] 'Daily gift' is not implemented yet (DailyGiftButton)."));
  EXPECT_EQ(Log::Entries().size(), 1u);
  EXPECT_EQ(Log::Entries()[0].level, LogLevel::Info);
  EXPECT_EQ(s.placeholder->Feature(), "Daily gift");
}

TEST(UIPlaceholderButton, TheMessagePopsStaysFadesAndHidesOnRealTime) {
  PlaceholderScene s(/*withLabel=*/true);
  EXPECT_FALSE(s.LabelObject().ActiveSelf()) << "hidden from the start";

  s.button->Click();
  EXPECT_TRUE(s.LabelObject().ActiveSelf());
  EXPECT_EQ(s.label->text, "COMING SOON");
  // The pop's start scale is set by the tap itself, so the label never shows at full size first.
  EXPECT_FLOAT_EQ(s.LabelScale(), 0.8f);

  s.StepFor(0.2f, /*timeScale=*/0);
  EXPECT_FLOAT_EQ(s.LabelScale(), 1.0f);
  s.StepFor(1.2f, 0);
  EXPECT_FLOAT_EQ(s.label->color.a, 1.0f) << "full for 1.2 s";
  // 1.52 s after the tap, about halfway through the fade that runs from 1.40 s to 1.65 s.
  s.StepFor(0.12f, 0);
  EXPECT_GT(s.label->color.a, 0.0f);
  EXPECT_LT(s.label->color.a, 1.0f);
  EXPECT_TRUE(s.LabelObject().ActiveSelf());
  s.StepFor(0.13f, 0);
  EXPECT_FALSE(s.LabelObject().ActiveSelf()) << "hidden 0.2 + 1.2 + 0.25 s after the tap";
}

TEST(UIPlaceholderButton, ASecondTapRestartsTheMessageAndDisablingHidesIt) {
  PlaceholderScene s(/*withLabel=*/true);
  s.button->Click();
  // The fade began at 0.2 + 1.2 = 1.4 s, so the second tap comes 0.1 s into it and must bring back
  // both alpha and scale.
  s.StepFor(1.5f, 0);  // fading
  s.button->Click();
  EXPECT_FLOAT_EQ(s.label->color.a, 1.0f);
  EXPECT_FLOAT_EQ(s.LabelScale(), 0.8f);
  s.StepFor(1.5f, 0);
  // Had the first message kept running, it would have hidden the label 1.65 s after the first tap.
  EXPECT_TRUE(s.LabelObject().ActiveSelf()) << "3 s after the first tap, 1.5 s after the second";
  EXPECT_EQ(Log::Entries().size(), 2u);

  s.placeholder->SetEnabled(false);
  EXPECT_FALSE(s.LabelObject().ActiveSelf());
  // Shown again by hand as a probe: the stopped message had 0.15 s left, so a surviving sequence
  // would hide the label within the next second.
  s.label->GetGameObject().SetActive(true);
  s.StepFor(1.0f, 0);
  EXPECT_TRUE(s.LabelObject().ActiveSelf()) << "the stopped message hides nothing later";
}

}  // namespace
}  // namespace hudtest
