#include "platform/fps/ControlsLayout.h"

#include "platform/engine/World.h"
#include "platform/fps/FirstPersonInput.h"
#include "platform/fps/LookPad.h"
#include "platform/fps/OnScreenJoystick.h"

namespace engine {

ControlsLayout::ControlsLayout(World& world, bool touch) : world(world), touch(touch) {
  onSceneLoaded = world.sceneLoaded.Connect([this](const std::string&) { Apply(); });
}

void ControlsLayout::Apply() {
  for (FirstPersonInput* input : world.FindObjectsByType<FirstPersonInput>(true))
    input->SetMobileInput(touch);
  // Whole objects, so the hidden controls neither draw nor take the pointer.
  for (OnScreenJoystick* joystick : world.FindObjectsByType<OnScreenJoystick>(true))
    joystick->GetGameObject().SetActive(touch);
  for (LookPad* pad : world.FindObjectsByType<LookPad>(true)) pad->GetGameObject().SetActive(touch);
}

}  // namespace engine
