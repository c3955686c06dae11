#pragma once
// The ears of the scene: where they are, which way they face (z forward, y up, x right), the
// master volume and the global pause (every source not ignoring it holds still).

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct AudioListenerState {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float volume = 1;  // 0..1, multiplies everything heard
  bool pause = false;
};

}  // namespace engine
