/*
 * Answers game code's input questions for the current world by passing them on to its InputSystem.
 * Each call looks the world and the system up afresh through State, so nothing is kept here
 * between calls or worlds. Lookups by axis name go through AxisFromName first and then take the
 * same path as the enum versions.
 */
#include "platform/input/Input.h"

#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace engine {
namespace {
// Reading never creates the system: nothing fed means nothing pressed.
const InputSystem* State() {
  const World* world = World::Current();
  return world ? world->FindSystem<InputSystem>() : nullptr;
}

std::optional<InputAxis> NamedAxis(std::string_view name) {
  std::optional<InputAxis> axis = Input::AxisFromName(name);
  // The name is part of the warning's key, so each unknown name is reported on its own.
  if (!axis)
    Log::WarningOnce("input axis " + std::string(name),
                     "Input axis \"" + std::string(name) + "\" is not set up.");
  return axis;
}
}  // namespace

bool Input::GetKey(KeyCode key) {
  // The null test comes first: without a system the second lookup is not reached and the key reads
  // as up.
  return State() && State()->GetKey(key);
}
bool Input::GetKeyDown(KeyCode key) {
  return State() && State()->GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
  return State() && State()->GetKeyUp(key);
}
bool Input::AnyKey() {
  return State() && State()->AnyKey();
}
bool Input::AnyKeyDown() {
  return State() && State()->AnyKeyDown();
}

bool Input::GetMouseButton(int b) {
  return State() && State()->GetMouseButton(b);
}
bool Input::GetMouseButtonDown(int b) {
  return State() && State()->GetMouseButtonDown(b);
}
bool Input::GetMouseButtonUp(int b) {
  return State() && State()->GetMouseButtonUp(b);
}
Vec2 Input::MousePosition() {
  return State() ? State()->MousePosition() : Vec2(0.0f);
}
Vec2 Input::MouseDelta() {
  return State() ? State()->MouseDelta() : Vec2(0.0f);
}
Vec2 Input::MouseScrollDelta() {
  return State() ? State()->MouseScrollDelta() : Vec2(0.0f);
}

int Input::TouchCount() {
  return State() ? State()->TouchCount() : 0;
}
Touch Input::GetTouch(int index) {
  // Returned by value, so the caller's touch does not change when the system moves on to the next
  // frame.
  return State() ? State()->GetTouch(index) : Touch{};
}

float Input::GetAxis(InputAxis axis) {
  return State() ? State()->GetAxis(axis) : 0.0f;
}
float Input::GetAxisRaw(InputAxis axis) {
  return State() ? State()->GetAxisRaw(axis) : 0.0f;
}

float Input::GetAxis(std::string_view name) {
  const std::optional<InputAxis> axis = NamedAxis(name);
  return axis ? GetAxis(*axis) : 0.0f;
}
float Input::GetAxisRaw(std::string_view name) {
  const std::optional<InputAxis> axis = NamedAxis(name);
  return axis ? GetAxisRaw(*axis) : 0.0f;
}

std::optional<InputAxis> Input::AxisFromName(std::string_view name) {
  // Names must match exactly, including case and the space in the mouse axes. Nothing is logged
  // here, so a caller can probe a name quietly.
  if (name == "Horizontal") return InputAxis::Horizontal;
  if (name == "Vertical") return InputAxis::Vertical;
  if (name == "Mouse X") return InputAxis::MouseX;
  if (name == "Mouse Y") return InputAxis::MouseY;
  return std::nullopt;
}

}  // namespace engine
