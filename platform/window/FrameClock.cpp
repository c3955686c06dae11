/*
 * Measures the time between frames and sleeps away what is left of a capped frame.
 */
#include "platform/window/FrameClock.h"

#include <algorithm>
#include <thread>

namespace engine::window {

float FrameClock::Next(Clock::time_point now) {
  const float seconds = std::chrono::duration<float>(now - last).count();
  // Keeping the later time means an earlier now gives 0 and does not lengthen the next frame.
  last = std::max(last, now);
  return std::clamp(seconds, 0.0f, maxFrame);
}

void FrameClock::Throttle(int hz) {
  if (hz > 0) {
    const auto frame =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz));
    const auto due = frameStart + frame;
    if (Clock::now() < due) std::this_thread::sleep_until(due);
  }
  // Taken after the sleep, so a late frame is not made up by shorter ones.
  frameStart = Clock::now();
}

}  // namespace engine::window
