#pragma once
// Frame time of the current world. Scaled time stops at time scale 0; real (unscaled) time never
// does. Headless runs step with a fixed dt; the window steps with the real frame time.

#include <cstdint>

namespace engine {

struct TimeState {
  float deltaTime = 0;          // scaled seconds of this frame
  float unscaledDeltaTime = 0;  // real seconds of this frame
  float timeScale = 1;
  double time = 0;              // scaled seconds since start
  double unscaledTime = 0;      // real seconds since start
  float fixedDeltaTime = 0.02f;
  uint64_t frameCount = 0;
};

class Time {
 public:
  static float Delta();
  static float UnscaledDelta();
  static float Scale();
  static void SetScale(float scale);  // negative counts as 0
  static float Now();                 // scaled seconds since start
  static float RealNow();             // real seconds since start
  static double NowPrecise();
  static double RealNowPrecise();
  static float FixedDelta();
  static uint64_t FrameCount();
};

}  // namespace engine
