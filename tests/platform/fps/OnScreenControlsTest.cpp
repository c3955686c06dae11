// The kit's on-screen controls: action buttons' held and one-frame click flags, the joystick's
// deflection and the look pad's drag, both set directly and through pointer events on a canvas.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/engine/World.h"
#include "platform/fps/ActionButton.h"
#include "platform/fps/LookPad.h"
#include "platform/fps/OnScreenJoystick.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UISystem.h"

namespace {

using namespace engine;
constexpr float kDt = 1.0f / 60;

// What game code sees of the controls during a frame (the click and the drag belong to it).
class Seen final : public Component {
 public:
  const ActionButton* button = nullptr;
  const LookPad* pad = nullptr;
  bool held = false, clicked = false;
  Vec2 delta{0.0f};

 private:
  void Update() override {
    if (button) held = button->Held(), clicked = button->Clicked();
    if (pad) delta = pad->Delta();
  }
};

class Controls : public ::testing::Test {
 protected:
  void SetUp() override { ui::Screen::Reset(); }  // 1280 x 720
  void Frame() { world.StepWith(kDt, kDt); }

  // A 200 x 200 element on an overlay canvas, centred at `centre` on the screen.
  template <class T>
  T& Control(const std::string& name, Vec2 centre) {
    if (!canvas) {
      canvas = &world.CreateObject("HUD");
      canvas->AddComponent<ui::RectTransform>();
      canvas->AddComponent<ui::Canvas>();
    }
    GameObject& go = world.CreateObject(name, false);
    go.GetTransform().SetParent(&canvas->GetTransform(), false);
    auto& rect = go.AddComponent<ui::RectTransform>();
    rect.anchorMin = rect.anchorMax = Vec2(0.0f);
    rect.sizeDelta = Vec2(200, 200);
    rect.anchoredPosition = centre;
    go.AddComponent<ui::Image>();
    T& control = go.AddComponent<T>();
    go.SetActive(true);
    return control;
  }
  void Pointer(int id, Vec2 at, bool pressed) {
    world.GetSystem<ui::UISystem>().InjectPointer(id, at, pressed);
  }

  World world;
  Seen& seen = world.CreateObject("Probe").AddComponent<Seen>();
  GameObject* canvas = nullptr;
};

TEST_F(Controls, ButtonIsHeldUntilReleasedAndClicksOnlyInThePressFrame) {
  GameObject& go = world.CreateObject("ShotButton");
  auto& button = go.AddComponent<ActionButton>();
  seen.button = &button;
  Frame();
  EXPECT_FALSE(seen.held);
  EXPECT_FALSE(seen.clicked);

  button.Press();
  Frame();  // the frame the press arrived in
  EXPECT_TRUE(seen.held);
  EXPECT_TRUE(seen.clicked);
  button.Press();  // pressing what is held is no new click
  Frame();
  EXPECT_TRUE(seen.held);
  EXPECT_FALSE(seen.clicked);
  button.Release();
  EXPECT_FALSE(button.Held());

  // A tap that comes and goes between two frames still clicks once.
  button.Press();
  button.Release();
  Frame();
  EXPECT_TRUE(seen.clicked);
  EXPECT_FALSE(seen.held);
  Frame();
  EXPECT_FALSE(seen.clicked);
}

TEST_F(Controls, DisabledOrNonInteractableButtonLetsGoAndTakesNoPress) {
  GameObject& go = world.CreateObject("ShotButton");
  auto& button = go.AddComponent<ActionButton>();
  seen.button = &button;
  button.Press();
  button.SetEnabled(false);
  EXPECT_FALSE(button.Held());
  EXPECT_FALSE(button.Clicked());
  button.Press();
  button.SetEnabled(true);
  Frame();
  EXPECT_FALSE(seen.held);
  EXPECT_FALSE(seen.clicked);

  auto& group = go.AddComponent<ui::CanvasGroup>();
  group.interactable = false;
  button.Press();
  Frame();
  EXPECT_FALSE(seen.held);
  EXPECT_FALSE(seen.clicked);
}

TEST_F(Controls, ButtonsAreFoundByObjectNameInactiveOnesIncluded) {
  GameObject& player = world.CreateObject("Player");
  GameObject& hud = world.CreateObject("Controls");
  hud.GetTransform().SetParent(&player.GetTransform());
  GameObject& other = world.CreateObject("JumpButton");
  other.GetTransform().SetParent(&hud.GetTransform());
  other.AddComponent<ActionButton>();
  GameObject& shot = world.CreateObject("ShotButton");
  shot.GetTransform().SetParent(&hud.GetTransform());
  auto& shotButton = shot.AddComponent<ActionButton>();
  GameObject& label = world.CreateObject("ShotButton");  // the name alone is not a button
  label.GetTransform().SetParent(&player.GetTransform());
  label.GetTransform().SetAsFirstSibling();
  hud.SetActive(false);

  EXPECT_EQ(ActionButton::FindInChildren(player, "ShotButton"), &shotButton);
  EXPECT_EQ(ActionButton::Find(world, "ShotButton"), &shotButton);
  EXPECT_EQ(ActionButton::FindInChildren(player, "SprintButton"), nullptr);
  EXPECT_EQ(ActionButton::Find(world, "SprintButton"), nullptr);
}

TEST_F(Controls, PointerOnAButtonHoldsItAndClicksOnce) {
  seen.button = &Control<ActionButton>("ShotButton", {1100, 150});
  Frame();
  Pointer(0, {1100, 150}, true);
  Frame();
  EXPECT_TRUE(seen.held);
  EXPECT_TRUE(seen.clicked);
  // A second finger on the held button changes nothing; only the holding finger lets go.
  Pointer(1, {1120, 150}, true);
  Frame();
  EXPECT_FALSE(seen.clicked);
  Pointer(1, {1120, 150}, false);
  Frame();
  EXPECT_TRUE(seen.held);
  Pointer(0, {1100, 150}, false);
  Frame();
  EXPECT_FALSE(seen.held);
  // Pressing beside the button does nothing.
  Pointer(0, {900, 150}, true);
  Frame();
  EXPECT_FALSE(seen.held);
}

TEST_F(Controls, JoystickFollowsTheFingerWithinItsThrow) {
  auto& stick = Control<OnScreenJoystick>("Joystick", {200, 200});  // throw 100 px
  Frame();
  struct Step {
    Vec2 finger;
    Vec2 value;
  };
  Pointer(0, {200, 200}, true);
  Frame();
  EXPECT_TRUE(stick.IsHeld());
  EXPECT_EQ(stick.Value(), Vec2(0.0f));
  for (const Step s : {Step{{250, 200}, {0.5f, 0}}, Step{{200, 300}, {0, 1}},
                       Step{{200, 0}, {0, -1}},         // beyond the throw: full deflection
                       Step{{500, 500}, {0.7071f, 0.7071f}},  // off the stick, still held
                       Step{{202, 201}, {0, 0}}}) {     // inside the dead zone
    Pointer(0, s.finger, true);
    Frame();
    EXPECT_NEAR(stick.Value().x, s.value.x, 1e-3f) << s.finger.x << "," << s.finger.y;
    EXPECT_NEAR(stick.Value().y, s.value.y, 1e-3f) << s.finger.x << "," << s.finger.y;
  }
  Pointer(0, {300, 200}, true);
  Frame();
  Pointer(0, {300, 200}, false);
  Frame();
  EXPECT_FALSE(stick.IsHeld());
  EXPECT_EQ(stick.Value(), Vec2(0.0f));

  // Switched off mid-drag (the HUD hiding it): lets go; switched on, it needs a new press.
  Pointer(0, {200, 200}, true);
  Frame();
  Pointer(0, {300, 200}, true);
  Frame();
  stick.SetEnabled(false);
  EXPECT_EQ(stick.Value(), Vec2(0.0f));
  stick.SetEnabled(true);
  Pointer(0, {200, 300}, true);
  Frame();
  EXPECT_EQ(stick.Value(), Vec2(0.0f));
}

TEST_F(Controls, JoystickValueCanBeSetAndIsKeptToLengthOne) {
  GameObject& go = world.CreateObject("Joystick");
  auto& stick = go.AddComponent<OnScreenJoystick>();
  stick.SetValue({3, 4});
  EXPECT_NEAR(stick.Value().x, 0.6f, 1e-5f);
  EXPECT_NEAR(stick.Value().y, 0.8f, 1e-5f);
  stick.SetValue({std::numeric_limits<float>::quiet_NaN(), 0});
  EXPECT_EQ(stick.Value(), Vec2(0.0f));
}

TEST_F(Controls, LookPadGivesEachFramesDragIncludingTheStartOfTheDrag) {
  auto& pad = Control<LookPad>("LookArea", {900, 400});
  seen.pad = &pad;
  Frame();
  Pointer(0, {900, 400}, true);
  Frame();
  EXPECT_TRUE(pad.IsPressed());
  EXPECT_EQ(seen.delta, Vec2(0.0f));
  Pointer(0, {930, 410}, true);  // past the drag threshold: the whole way counts
  Frame();
  EXPECT_EQ(seen.delta, Vec2(30, 10));
  Pointer(0, {935, 410}, true);
  Frame();
  EXPECT_EQ(seen.delta, Vec2(5, 0));
  Frame();  // resting finger
  EXPECT_EQ(seen.delta, Vec2(0.0f));

  // A second finger on the pad is not followed.
  Pointer(1, {880, 380}, true);
  Frame();
  Pointer(1, {800, 380}, true);
  Frame();
  EXPECT_EQ(seen.delta, Vec2(0.0f));

  // Made non-interactable (hidden by the HUD, alpha kept): the running drag adds nothing.
  auto& group = pad.GetGameObject().AddComponent<ui::CanvasGroup>();
  group.interactable = false;
  Pointer(0, {960, 410}, true);
  Frame();
  EXPECT_EQ(seen.delta, Vec2(0.0f));
  Pointer(0, {960, 410}, false);
  Pointer(1, {800, 380}, false);
  Frame();
  EXPECT_FALSE(pad.IsPressed());
}

}  // namespace
