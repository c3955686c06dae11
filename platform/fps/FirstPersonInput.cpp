#include "platform/fps/FirstPersonInput.h"

#include <cmath>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/fps/ActionButton.h"
#include "platform/fps/LookPad.h"
#include "platform/fps/OnScreenJoystick.h"
#include "platform/input/Input.h"
#include "platform/math/MathUtil.h"

ENGINE_REGISTER_COMPONENT(engine::FirstPersonInput);

namespace engine {
namespace {
Vec2 Finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) ? v : Vec2(0.0f);
}
}  // namespace

void FirstPersonInput::Start() {
  World& world = GetWorld();
  if (!joystick.IsAssigned()) {
    const auto sticks = world.FindObjectsByType<OnScreenJoystick>(true);
    if (!sticks.empty()) joystick = sticks.front();
  }
  if (lookPads.empty())
    for (LookPad* pad : world.FindObjectsByType<LookPad>(true)) lookPads.emplace_back(pad);
  if (!sprintButton.IsAssigned()) sprintButton = ActionButton::Find(world, "SprintButton");
}

OnScreenJoystick* FirstPersonInput::Joystick() const {
  return joystick.Get();
}

Vec2 FirstPersonInput::MoveInput() const {
  Vec2 move(Input::GetAxisRaw(InputAxis::Horizontal), Input::GetAxisRaw(InputAxis::Vertical));
  if (const OnScreenJoystick* stick = joystick.Get()) move += stick->Value();
  return math::ClampMagnitude(Finite(move), 1.0f);
}

Vec2 FirstPersonInput::LookInput() const {
  if (!mobileInput) {
    return Finite(Vec2(Input::GetAxisRaw(InputAxis::MouseX), Input::GetAxisRaw(InputAxis::MouseY)) *
                  mouseLookScale);
  }
  Vec2 look(0.0f);
  for (const Ref<LookPad>& pad : lookPads)
    if (const LookPad* p = pad.Get()) look += p->Delta();
  return Finite(look);
}

bool FirstPersonInput::SprintHeld() const {
  if (sprintKey != KeyCode::None && Input::GetKey(sprintKey)) return true;
  const ActionButton* button = sprintButton.Get();
  return button && button->Held();
}

}  // namespace engine
