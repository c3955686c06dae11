// Button feedback through real pointer events: press and release timings on real time, the tap
// sound of menu buttons only, the pop when shown, and the rest scale after a disable.

#include <gtest/gtest.h>

#include "core/UIButtonFeedback.h"
#include "platform/fps/ActionButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "tests/core/HudTestScene.h"
#include "tests/core/HudTestSounds.h"

namespace hudtest {
namespace {

using Quillmere::UI::UIButtonFeedback;
using Strings = std::vector<std::string>;

constexpr Vec2 kCentre{640, 360};  // the default screen's centre, where the button sits

struct ButtonScene : HudScene {
  // A 100 x 100 button in the middle of the screen at rest scale 2; `menu` gives it a UI Button,
  // otherwise it is a kit action control.
  UIButtonFeedback& MakeButton(bool menu, bool popOnEnable = false) {
    GameObject& go = world.CreateObject("Button", false);
    go.GetTransform().SetParent(&canvasObject->GetTransform(), false);
    go.AddComponent<RectTransform>().sizeDelta = {100, 100};
    go.AddComponent<Image>();
    if (menu)
      button = &go.AddComponent<Button>();
    else
      go.AddComponent<ActionButton>();
    go.GetTransform().SetLocalScale(Vec3(2));
    auto& feedback = go.AddComponent<UIButtonFeedback>();
    feedback.popOnEnable = popOnEnable;
    go.SetActive(true);
    return feedback;
  }
  void Pointer(Vec2 at, bool pressed) {
    world.GetSystem<UISystem>().InjectPointer(0, at, pressed);
    Step(kDt, /*timeScale=*/0);  // everything here answers while the game is paused
  }
  float Scale(const UIButtonFeedback& f) const { return f.GetTransform().LocalScale().x; }

  Button* button = nullptr;
};

TEST(UIButtonFeedback, ShrinksOverThePressTimeAndSpringsBackOverTheReleaseTime) {
  ButtonScene s;
  UIButtonFeedback& f = s.MakeButton(/*menu=*/false);
  EXPECT_EQ(f.RestScale(), Vec3(2));

  s.Pointer(kCentre, true);  // this frame moves the press by one step already
  s.StepFor(0.05f, 0);
  EXPECT_GT(s.Scale(f), 1.8f) << "still shrinking after 0.06 s";
  s.StepFor(0.01f, 0);
  EXPECT_FLOAT_EQ(s.Scale(f), 1.8f) << "2 x 0.9 after 0.07 s";
  EXPECT_TRUE(f.IsDown());

  s.Pointer(kCentre, false);
  s.StepFor(0.20f, 0);
  EXPECT_NE(s.Scale(f), 2.0f) << "still springing after 0.21 s";
  s.StepFor(0.01f, 0);
  EXPECT_FLOAT_EQ(s.Scale(f), 2.0f);
  EXPECT_FALSE(f.IsDown());
}

TEST(UIButtonFeedback, LeavingTheButtonWhilePressedReleasesIt) {
  ButtonScene s;
  UIButtonFeedback& f = s.MakeButton(/*menu=*/true);
  s.Pointer(kCentre, true);
  s.StepFor(0.1f, 0);
  s.Pointer({100, 100}, true);  // dragged off: the pointer exits
  EXPECT_FALSE(f.IsDown());
  s.StepFor(0.22f, 0);
  EXPECT_FLOAT_EQ(s.Scale(f), 2.0f);
}

TEST(UIButtonFeedback, OnlyInteractableMenuButtonsSoundAndOnlyInteractableOnesShrink) {
  struct Case {
    const char* name;
    bool menu;
    bool interactable;
    bool playTapSound;
    bool ownSound;
    Strings heard;
    bool shrinks;
  };
  const Case cases[] = {
      {"menu button: the bank's tap", true, true, true, false, {"uiTap"}, true},
      {"menu button with its own sound", true, true, true, true, {"ownTap"}, true},
      {"menu button, sound switched off", true, true, false, false, {}, true},
      {"disabled menu button", true, false, true, false, {}, false},
      {"kit control: silent", false, true, true, false, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ButtonScene s;
    HudSounds sounds(s.world);
    UIButtonFeedback& f = s.MakeButton(c.menu);
    f.playTapSound = c.playTapSound;
    if (c.ownSound) f.tapSound = &sounds.Sound("ownTap");
    if (s.button) s.button->interactable = c.interactable;

    s.Pointer(kCentre, true);
    s.StepFor(0.1f, 0);
    EXPECT_EQ(sounds.Played(), c.heard);
    EXPECT_EQ(s.Scale(f) < 2.0f, c.shrinks);
    EXPECT_EQ(f.IsDown(), c.shrinks);
  }
}

TEST(UIButtonFeedback, PopsInWhenShownAndRestsAtOnceWhenDisabled) {
  ButtonScene s;
  UIButtonFeedback& f = s.MakeButton(/*menu=*/false, /*popOnEnable=*/true);
  EXPECT_FLOAT_EQ(s.Scale(f), 1.5f) << "2 x 0.75 when shown";
  s.StepFor(0.24f, 0);
  EXPECT_FLOAT_EQ(s.Scale(f), 2.0f);

  s.Pointer(kCentre, true);
  s.StepFor(0.03f, 0);
  f.GetGameObject().SetActive(false);
  EXPECT_FLOAT_EQ(s.Scale(f), 2.0f);
  EXPECT_FALSE(f.IsDown());
  s.StepFor(0.1f, 0);
  EXPECT_FLOAT_EQ(s.Scale(f), 2.0f) << "the press tween was stopped";
}

}  // namespace
}  // namespace hudtest
