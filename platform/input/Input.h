#pragma once
// This frame's input in the current world, as game code reads it. Before anything has been fed
// (or with no world) every key is up and every position zero.
//
// Positions are pixels with the origin at the bottom left. Virtual axes: "Horizontal" (A/D and
// left/right arrows), "Vertical" (S/W and down/up arrows), eased on real time by GetAxis and -1,
// 0 or 1 from GetAxisRaw; "Mouse X" / "Mouse Y" are this frame's mouse movement scaled by
// InputSystem::kMouseAxisSensitivity.

#include <optional>
#include <string_view>

#include "platform/input/InputSystem.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Types.h"

namespace engine {

class Input {
 public:
  Input() = delete;

  static bool GetKey(KeyCode key);      // held
  static bool GetKeyDown(KeyCode key);  // went down this frame
  static bool GetKeyUp(KeyCode key);    // went up this frame
  static bool AnyKey();                 // any key or mouse button held
  static bool AnyKeyDown();

  static bool GetMouseButton(int button);  // 0 left, 1 right, 2 middle
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 MousePosition();
  static Vec2 MouseDelta();        // movement this frame, pixels
  static Vec2 MouseScrollDelta();  // wheel this frame (y: away from the user is positive)

  static int TouchCount();
  static Touch GetTouch(int index);  // in the order the fingers went down; fingerId -1 if none

  static float GetAxis(InputAxis axis);
  static float GetAxisRaw(InputAxis axis);
  // By name, for scripts and data; an unknown name logs an error once and reads 0.
  static float GetAxis(std::string_view name);
  static float GetAxisRaw(std::string_view name);
  static std::optional<InputAxis> AxisFromName(std::string_view name);
};

}  // namespace engine
