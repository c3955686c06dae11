/*
 * Passes raw input events to the current world's InputSystem. Keys, buttons and touches are queued
 * there in call order and take effect when its EarlyUpdate runs, not at the call.
 */
#include "platform/input/InputFeed.h"

#include <cassert>

#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"

namespace engine {

InputSystem& InputFeed::Target() {
  World* world = World::Current();
  assert(world && "InputFeed needs a live World");
  // GetSystem, unlike the FindSystem used for reading, creates the system if needed, so the first
  // event fed is not lost.
  return world->GetSystem<InputSystem>();
}

void InputFeed::SetKey(KeyCode key, bool down) {
  Target().QueueKey(key, down);
}
void InputFeed::SetMouseButton(int button, bool down) {
  Target().QueueMouseButton(button, down);
}
void InputFeed::SetMousePosition(Vec2 pixels) {
  Target().SetMousePosition(pixels);
}
void InputFeed::AddMouseDelta(Vec2 pixels) {
  Target().AddMouseDelta(pixels);
}
void InputFeed::AddScroll(Vec2 delta) {
  Target().AddScroll(delta);
}
void InputFeed::TouchBegin(int fingerId, Vec2 pixels) {
  Target().QueueTouchBegin(fingerId, pixels);
}
void InputFeed::TouchMove(int fingerId, Vec2 pixels) {
  Target().QueueTouchMove(fingerId, pixels);
}
void InputFeed::TouchEnd(int fingerId, Vec2 pixels) {
  Target().QueueTouchEnd(fingerId, pixels);
}
void InputFeed::TouchCancel(int fingerId) {
  Target().QueueTouchCancel(fingerId);
}

}  // namespace engine
