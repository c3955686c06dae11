#pragma once
// Process-wide pseudo-random numbers (mt19937). The same seed gives the same sequence, so
// headless runs and tests are reproducible; the initial seed is fixed until Seed() is called.
// Safe to call from any thread (calls are serialised); the sequence is then shared.

#include <cstdint>

#include "platform/math/Types.h"

namespace engine {

class Random {
 public:
  Random() = delete;

  static void Seed(uint32_t seed);
  static float Value();                                  // [0, 1)
  static float Range(float a, float b);                  // between a and b inclusive, either order
  static int Range(int minInclusive, int maxExclusive);  // minInclusive when max <= min
  static Vec2 InsideUnitCircle();                        // uniform over the disc of radius 1
  static Vec3 OnUnitSphere();                            // uniform over the sphere's surface
  static Vec3 InsideUnitSphere();                        // uniform over the ball of radius 1
};

}  // namespace engine
