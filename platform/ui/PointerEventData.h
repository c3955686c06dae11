#pragma once
// What a pointer event tells its handler. Positions are screen pixels, origin lower-left.

#include "platform/math/Types.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

enum class PointerButton { Left, Right, Middle };

// Pointer ids: touches are 0 and up; the mouse buttons are negative.
inline constexpr int kMouseLeftPointerId = -1;
inline constexpr int kMouseRightPointerId = -2;
inline constexpr int kMouseMiddlePointerId = -3;

struct PointerEventData {
  int pointerId = kMouseLeftPointerId;
  PointerButton button = PointerButton::Left;
  Vec2 position{0.0f};
  Vec2 delta{0.0f};          // movement since the pointer's previous sample
  Vec2 pressPosition{0.0f};  // where the current or last press began
  bool dragging = false;     // a drag began during this press (still true at its click)
  bool eligibleForClick = false;
  // Valid during the call only.
  GameObject* hovered = nullptr;      // the topmost raycast target under the pointer
  GameObject* pressTarget = nullptr;  // the object whose handlers took the press
};

}  // namespace engine::ui
