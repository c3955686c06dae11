#pragma once
// Real time between frames for the frame loop. A frame is never counted longer than maxFrame
// seconds (a stall, a debugger break or a dragged window must not fling the simulation forward)
// and time never runs backwards.

#include <chrono>

namespace engine::window {

class FrameClock {
 public:
  using Clock = std::chrono::steady_clock;
  explicit FrameClock(float maxFrameSeconds = 0.1f) : maxFrame(maxFrameSeconds) {}

  // Seconds since the previous call (or since construction or Reset), clamped to 0..maxFrame.
  float Next() { return Next(Clock::now()); }
  float Next(Clock::time_point now);
  void Reset() { Reset(Clock::now()); }
  void Reset(Clock::time_point now) { last = now; }
  // Sleeps so that frames come no faster than `hz` (for drivers without vsync); 0 does nothing.
  void Throttle(int hz);

 private:
  float maxFrame;
  Clock::time_point last = Clock::now();
  Clock::time_point frameStart = Clock::now();
};

}  // namespace engine::window
