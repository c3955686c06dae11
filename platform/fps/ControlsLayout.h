#pragma once
// The first-person kit's two control layouts. Desktop: mobile input off (the mouse looks and
// clicks, the keys walk) and the touch-only controls (on-screen joysticks, look pads) hidden.
// Touch: mobile input on and those controls shown, so the mobile layout can be tried with the
// mouse. The layout is applied to every scene as it loads.

#include "platform/engine/Signal.h"

namespace engine {

class World;

class ControlsLayout {
 public:
  ControlsLayout(World& world, bool touch);
  ControlsLayout(const ControlsLayout&) = delete;
  ControlsLayout& operator=(const ControlsLayout&) = delete;

  void Apply();  // to what is loaded now; scene loads apply it again by themselves
  bool Touch() const { return touch; }

 private:
  World& world;
  bool touch;
  Connection onSceneLoaded;
};

}  // namespace engine
