#pragma once
// The input component of the first-person kit: where walking and looking come from.
//
// Walking answers to the on-screen joystick and to the keys (W A S D and the arrows) at once;
// their sum is kept to length 1. Looking comes from the look pads while mobile input is on, and
// from the mouse (mouseLookScale times the "Mouse X" / "Mouse Y" axes, so one unit per pixel by
// default) while it is off. The game reads the same flag to let the mouse act (clicks, held
// buttons) only when mobile input is off.
//
// Controls left empty are found once, at the first frame: the first joystick in the loaded
// scenes, every look pad, and the action button named "SprintButton"; inactive ones count, so
// controls the HUD hides at start are still found.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/input/KeyCode.h"

namespace engine {

class ActionButton;
class LookPad;
class OnScreenJoystick;

class FirstPersonInput final : public Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("mobileInput", mobileInput);
    v("joystick", joystick);
    v("lookPads", lookPads);
    v("sprintButton", sprintButton);
    v("sprintKey", sprintKey);
    v("mouseLookScale", mouseLookScale);
  }

  bool MobileInput() const { return mobileInput; }
  void SetMobileInput(bool on) { mobileInput = on; }
  bool MouseActs() const { return !mobileInput; }  // mouse look and mouse clicks

  Vec2 MoveInput() const;  // x right, y forward; length at most 1
  Vec2 LookInput() const;  // this frame's raw look: x right, y up, in pixels
  bool SprintHeld() const;

  OnScreenJoystick* Joystick() const;

  bool mobileInput = false;
  Ref<OnScreenJoystick> joystick;
  std::vector<Ref<LookPad>> lookPads;
  Ref<ActionButton> sprintButton;
  KeyCode sprintKey = KeyCode::LeftShift;
  float mouseLookScale = 10;

 private:
  void Start() override;
};

}  // namespace engine
