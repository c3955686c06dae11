#pragma once
// Raw input into the current world, from the window, the headless driver or a test. What is fed
// between two frames becomes the next frame's input (see InputSystem for how several changes of
// one key between frames are spread over frames so no tap is lost).

#include "platform/input/KeyCode.h"
#include "platform/math/Types.h"

namespace engine {

class World;
class InputSystem;

class InputFeed {
 public:
  InputFeed() = delete;

  static void SetKey(KeyCode key, bool down);
  static void SetMouseButton(int button, bool down);  // 0 left, 1 right, 2 middle
  static void SetMousePosition(Vec2 pixels);          // origin bottom left; a jump, not movement
  static void AddMouseDelta(Vec2 pixels);             // movement; moves the position too
  static void AddScroll(Vec2 delta);
  static void TouchBegin(int fingerId, Vec2 pixels);
  static void TouchMove(int fingerId, Vec2 pixels);
  static void TouchEnd(int fingerId, Vec2 pixels);
  static void TouchCancel(int fingerId);

  // The input system fed: the current world's (created on first use). Requires a live world.
  static InputSystem& Target();
};

}  // namespace engine
