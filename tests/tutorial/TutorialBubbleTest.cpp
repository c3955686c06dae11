// The speech bubble: its keyword markup, typing on real time with a capped blip, the pop-in
// against the punch of a new message, its button, and the hide that runs while paused.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/core/HudTestSounds.h"
#include "tests/tutorial/TutorialWidgetScene.h"

namespace tutorialtest {
namespace {

constexpr Color kOrange{0.91f, 0.35f, 0.05f, 1};

TEST(TutorialBubbleFormat, BracesBecomeKeywordColourTagsEachOnItsOwn) {
  WidgetScene scene;
  TutorialBubble& bubble = scene.Bubble();
  bubble.keyword = kOrange;  // channels round to the nearest step: 232.05, 89.25, 12.75
  struct Case {
    const char* raw;
    const char* formatted;
  } cases[] = {
      {"Chop the {tree}!", "Chop the <color=#E8590D>tree</color>!"},
      {"", ""},
      {"no keywords", "no keywords"},
      {"}a{", "</color>a<color=#E8590D>"},
      {"{{x}", "<color=#E8590D><color=#E8590D>x</color>"},
  };
  for (const Case& c : cases) EXPECT_EQ(bubble.Format(c.raw), c.formatted) << c.raw;
  bubble.keyword = Color{1, 0, 0, 1};
  EXPECT_EQ(bubble.Format("{a}"), "<color=#FF0000>a</color>");
  bubble.keyword = Color{-1, 2, 0.5f, 1};  // out of range channels clamp
  EXPECT_EQ(bubble.Format("{a}"), "<color=#00FF80>a</color>");
}

TEST(TutorialBubbleTyping, TypesOnRealTimeWithProgressAndShowsTagsAtOnce) {
  WidgetScene scene;
  TutorialBubble& bubble = scene.Bubble();
  bubble.Show("Hi {wolf}, 123", "", nullptr, true);  // 12 characters once the tags are out
  EXPECT_EQ(bubble.Total(), 12);
  EXPECT_TRUE(bubble.IsVisible());
  EXPECT_TRUE(bubble.IsTyping());
  EXPECT_EQ(bubble.message->VisibleCharacterCount(), 0);

  // Paused: still types, 38 characters per real second.
  scene.StepFor(0.1f, 0);
  EXPECT_NEAR(bubble.Typed(), 3.8f, 1e-3f);
  EXPECT_EQ(bubble.message->maxVisibleCharacters, 3);
  EXPECT_NEAR(bubble.progressFill->anchorMax.x, 3.8f / 12, 1e-4f);
  scene.StepFor(0.3f);
  EXPECT_FALSE(bubble.IsTyping());
  EXPECT_EQ(bubble.message->VisibleCharacterCount(), 12);
  EXPECT_FLOAT_EQ(bubble.progressFill->anchorMax.x, 1);

  // Nothing but tags: shown in full at once, progress 0, not typing.
  for (const char* empty : {"", "{}", "<color=#FFFFFF></color>"}) {
    bubble.Show(empty, "", nullptr, false);
    EXPECT_EQ(bubble.Total(), 0) << empty;
    EXPECT_FALSE(bubble.IsTyping()) << empty;
    EXPECT_GT(bubble.message->maxVisibleCharacters, 1000) << empty;
    scene.StepFor(0.1f);
    EXPECT_FLOAT_EQ(bubble.progressFill->anchorMax.x, 0) << empty;
  }

  bubble.Show("skip me", "", nullptr, false);
  bubble.SkipTyping();
  EXPECT_FALSE(bubble.IsTyping());
  EXPECT_FLOAT_EQ(bubble.progressFill->anchorMax.x, 1);
  bubble.SetProgress(3);
  EXPECT_FLOAT_EQ(bubble.progressFill->anchorMax.x, 1);
  bubble.SetProgress(-1);
  EXPECT_FLOAT_EQ(bubble.progressFill->anchorMax.x, 0);
}

// The blip follows new characters but sounds at most once per 0.09 s of real time.
TEST(TutorialBubbleTyping, BlipsOnNewCharactersAtMostElevenTimesASecond) {
  struct Case {
    float cps;
    float seconds;
    int minBlips, maxBlips;
  } cases[] = {
      {5, 1.0f, 5, 5},     // slow: one blip per character
      {38, 1.0f, 9, 11},   // 38 a second, but 0.09 s apart at most
      {1000, 0.5f, 5, 6},  // everything at once would blip every frame without the gap
  };
  for (const Case& c : cases) {
    WidgetScene scene;
    hudtest::HudSounds sounds(scene.world);
    TutorialBubble& bubble = scene.Bubble();
    bubble.Configure(c.cps, kOrange, &sounds.Sound("blip"));
    bubble.Show(std::string(2000, 'a'), "", nullptr, true);
    scene.StepFor(c.seconds, 0);  // paused: real time runs the typing
    scene.Step();
    const auto played = sounds.Played();
    const int blips = int(std::count(played.begin(), played.end(), "blip"));
    EXPECT_GE(blips, c.minBlips) << c.cps;
    EXPECT_LE(blips, c.maxBlips) << c.cps;
  }
}

TEST(TutorialBubbleAnimation, PopsInWhenClosedOrFirstAndPunchesANewMessageInAnOpenBubble) {
  WidgetScene scene;
  TutorialBubble& bubble = scene.Bubble();
  Transform& root = bubble.root->GetTransform();
  CanvasGroup& group = *bubble.root->GetGameObject().GetComponent<CanvasGroup>();
  EXPECT_EQ(bubble.group.Get(), &group) << "the root's group by default";

  bubble.Show("first", "", nullptr, false);
  EXPECT_FLOAT_EQ(root.LocalScale().x, 0.85f);
  EXPECT_FLOAT_EQ(group.alpha, 0);
  scene.StepFor(0.4f, 0);  // real time: pops in while paused
  EXPECT_NEAR(root.LocalScale().x, 1, 1e-4f);
  EXPECT_FLOAT_EQ(group.alpha, 1);

  bubble.Show("second", "", nullptr, false);
  EXPECT_FLOAT_EQ(root.LocalScale().x, 1);
  EXPECT_FLOAT_EQ(group.alpha, 1);
  scene.StepFor(0.05f);
  EXPECT_GT(root.LocalScale().x, 1.001f) << "punched";
  scene.StepFor(0.3f);
  EXPECT_NEAR(root.LocalScale().x, 1, 1e-4f);

  bubble.Show("third", "", nullptr, true);
  EXPECT_FLOAT_EQ(root.LocalScale().x, 0.85f) << "firstShow pops in again";
  EXPECT_FLOAT_EQ(group.alpha, 0);
}

TEST(TutorialBubbleButton, ShownOnlyWithALabelAndItsActionBelongsToTheMessage) {
  WidgetScene scene;
  TutorialBubble& bubble = scene.Bubble();
  GameObject& container = bubble.buttonRoot->GetGameObject();
  int pressed = 0;
  bubble.Show(
      "Ready?", "Yes!", [&] { ++pressed; }, true);
  EXPECT_TRUE(container.ActiveSelf());
  EXPECT_EQ(bubble.buttonLabel->text, "Yes!");
  EXPECT_FLOAT_EQ(container.GetTransform().LocalScale().x, 0.8f);
  scene.StepFor(0.2f, 0);
  EXPECT_FLOAT_EQ(container.GetTransform().LocalScale().x, 0.8f) << "waits 0.25 s";
  scene.StepFor(0.5f, 0);
  EXPECT_NEAR(container.GetTransform().LocalScale().x, 1, 1e-4f);
  EXPECT_TRUE(bubble.button->Click());
  EXPECT_EQ(pressed, 1);

  bubble.Show(
      "No button", "", [&] { pressed += 10; }, false);
  EXPECT_FALSE(container.ActiveSelf());

  // An action that hides the bubble may run to its end; after the hide the button does nothing.
  bubble.Show(
      "Hide me", "OK!", [&] { ++pressed, bubble.Hide(false); }, false);
  scene.Step();
  EXPECT_TRUE(bubble.button->Click());
  EXPECT_EQ(pressed, 2);
  EXPECT_FALSE(bubble.IsVisible());
  bubble.root->GetGameObject().SetActive(true);
  bubble.button->Click();
  EXPECT_EQ(pressed, 2);
}

TEST(TutorialBubbleAnimation, HidesFadedWhilePausedAndAtOnceWithoutAGroupOrAnimation) {
  WidgetScene scene;
  TutorialBubble& bubble = scene.Bubble();
  bubble.Show("Bye", "", nullptr, true);
  scene.StepFor(0.4f);
  bubble.Hide(true);
  scene.StepFor(0.1f, 0);
  EXPECT_TRUE(bubble.IsVisible());
  EXPECT_LT(bubble.group->alpha, 1);
  scene.StepFor(0.2f, 0);
  EXPECT_FALSE(bubble.IsVisible());
  EXPECT_FLOAT_EQ(bubble.group->alpha, 1) << "reset for the next show";
  EXPECT_FLOAT_EQ(bubble.root->GetTransform().LocalScale().x, 1);

  bubble.Show("Again", "", nullptr, false);
  bubble.Hide(false);
  EXPECT_FALSE(bubble.IsVisible());
  bubble.Show("Again", "", nullptr, false);
  bubble.group = nullptr;
  bubble.Hide(true);
  EXPECT_FALSE(bubble.IsVisible());

  // Without a root or a message nothing shows.
  bubble.message = nullptr;
  bubble.Show("nothing", "", nullptr, true);
  EXPECT_FALSE(bubble.IsVisible());
}

}  // namespace
}  // namespace tutorialtest
