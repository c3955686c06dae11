#pragma once
// Test and benchmark grounds: a hilly square of triangles and a scatter of obstacle boxes,
// the same on every run.

#include <cmath>

#include "platform/nav/NavAreas.h"
#include "platform/nav/NavMeshBuildInput.h"

namespace engine::navtest {

// Gentle hills: a few metres of height change over tens of metres.
inline float HillHeight(float x, float z) {
  return 1.2f * std::sin(x / 13.0f) * std::cos(z / 17.0f) + 0.6f * std::sin((x + 2.0f * z) / 23.0f);
}

// A size x size metre ground centred on the origin, one quad per `step` metres.
inline void AddHillyGround(NavMeshBuildInput& input, float size, float step = 1.0f,
                           bool flat = false) {
  const int n = static_cast<int>(size / step);
  const float half = size * 0.5f;
  auto at = [&](int i, int j) {
    const float x = -half + i * step, z = -half + j * step;
    return Vec3(x, flat ? 0.0f : HillHeight(x, z), z);
  };
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      const Vec3 a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
      input.AddTriangle(a, d, c, NavAreas::kWalkable);
      input.AddTriangle(a, c, b, NavAreas::kWalkable);
    }
  }
}

// `count` boxes (trees and huts) spread over the ground, kept off the centre.
inline void AddScatteredObstacles(NavMeshBuildInput& input, float size, int count) {
  uint32_t state = 12345u;
  auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  const float half = size * 0.5f - 4.0f;
  for (int placed = 0; placed < count;) {
    const float x = (next() * 2.0f - 1.0f) * half, z = (next() * 2.0f - 1.0f) * half;
    const bool hut = next() < 0.25f;
    if (std::abs(x) < 6.0f && std::abs(z) < 6.0f) continue;
    const Vec3 extents = hut ? Vec3(2.0f, 1.3f, 1.5f) : Vec3(0.35f, 3.0f, 0.35f);
    input.AddObstacle({Vec3(x, HillHeight(x, z) + extents.y, z), extents, next() * 90.0f});
    ++placed;
  }
}

}  // namespace engine::navtest
