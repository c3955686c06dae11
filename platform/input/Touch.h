#pragma once
// One finger on the screen, as seen in the current frame. Positions are in pixels with the
// origin at the bottom left of the screen, like the mouse.

#include "platform/math/Types.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = -1;  // stable while the finger stays down
  Vec2 position{0.0f};
  Vec2 deltaPosition{0.0f};  // movement since the last frame
  TouchPhase phase = TouchPhase::Canceled;
};

}  // namespace engine
