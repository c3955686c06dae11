#pragma once
// A world with one object, stepped with a fixed dt, for the tween tests.

#include <gtest/gtest.h>

#include "platform/engine/World.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"

namespace engine::tween {

struct TweenFixture : ::testing::Test {
  World world;
  GameObject& object = world.CreateObject("Card");
  Transform& transform = object.GetTransform();

  // Frames of `dt` seconds of real time; scaled time runs at `timeScale` of it.
  void Frames(int count, float dt = 0.1f, float timeScale = 1.0f) {
    for (int i = 0; i < count; ++i) world.StepWith(dt * timeScale, dt);
  }
  size_t Active() { return world.GetSystem<TweenSystem>().ActiveCount(); }
};

}  // namespace engine::tween
