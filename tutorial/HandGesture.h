#pragma once
// What the tutorial's pointing hand shows; a tutorial step names one.

#include "platform/engine/Fields.h"

namespace Quillmere::Tutorial {

enum class HandGesture {
  None,          // no hand
  TapButton,     // taps a HUD control
  SwipeLook,     // swipes across the screen to look around
  DragJoystick,  // drags the joystick's knob round an arc
  SwipeInspect,  // swipes across a pup in the inspect view to spin it
};

}  // namespace Quillmere::Tutorial

ENGINE_ENUM_NAMES(Quillmere::Tutorial::HandGesture, {"None", 0}, {"TapButton", 1}, {"SwipeLook", 2},
                  {"DragJoystick", 3}, {"SwipeInspect", 4});
