#pragma once
// The kinds of endless idle animation a panel element can play once its panel is shown.

#include "platform/engine/Fields.h"

enum class UILoopAnimationType {
  Pulse = 0,         // grows and shrinks
  Heartbeat = 1,     // a double beat, then a rest
  FloatY = 2,        // drifts up and back
  FloatX = 3,        // drifts sideways and back
  Bounce = 4,        // hops up and lands with a bounce
  Wiggle = 5,        // rocks about its Z axis
  AttentionPop = 6,  // grows and tilts, shrinks and tilts back, settles
};

ENGINE_ENUM_NAMES(UILoopAnimationType, {"Pulse", 0}, {"Heartbeat", 1}, {"FloatY", 2}, {"FloatX", 3},
                  {"Bounce", 4}, {"Wiggle", 5}, {"AttentionPop", 6});
