#pragma once
// Mouse and touch commands of a script, fed as a window would feed them: to the input system,
// and to the UI canvas's pointers when the build has one and the world uses it, so scripted
// presses, drags and taps reach UI handlers too.

#include <array>

#include "platform/math/Types.h"

namespace engine {
class World;
}

namespace headless {

class PointerFeed {
 public:
  explicit PointerFeed(engine::World& world) : world(world) {}

  void MoveMouse(engine::Vec2 delta);
  void SetMouseButton(int button, bool down);  // 0 left, 1 right, 2 middle
  void TouchBegin(int fingerId, engine::Vec2 position);
  void TouchMove(int fingerId, engine::Vec2 position);
  void TouchEnd(int fingerId, engine::Vec2 position);
  void TouchCancel(int fingerId);

 private:
  void ToUI(int pointerId, engine::Vec2 position, bool pressed) const;

  engine::World& world;
  engine::Vec2 mouse{0.0f};  // the input system's position starts at the origin too
  std::array<bool, 3> buttons{};
};

}  // namespace headless
