// The keyboard's physical keys under the engine's names, and the real frame time the loop steps by.

#include <SDL2/SDL_keyboard.h>
#include <gtest/gtest.h>

#include "platform/window/FrameClock.h"
#include "platform/window/KeyMapping.h"

namespace engine::window {
namespace {

// Checks the key each sampled SDL scancode maps to, then feeds the frame clock hand-made time
// points, so its steps can be checked without waiting.
TEST(KeyMapping, PhysicalKeysGetTheEnginesNames) {
  struct Case {
    SDL_Scancode scancode;
    KeyCode key;
  };
  // Keypad Enter gives Return, while Caps Lock and F13 give None.
  const Case cases[] = {
      {SDL_SCANCODE_A, KeyCode::A},
      {SDL_SCANCODE_W, KeyCode::W},
      {SDL_SCANCODE_Z, KeyCode::Z},
      {SDL_SCANCODE_1, KeyCode::Alpha1},
      {SDL_SCANCODE_9, KeyCode::Alpha9},
      {SDL_SCANCODE_0, KeyCode::Alpha0},
      {SDL_SCANCODE_F1, KeyCode::F1},
      {SDL_SCANCODE_F12, KeyCode::F12},
      {SDL_SCANCODE_SPACE, KeyCode::Space},
      {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
      {SDL_SCANCODE_KP_ENTER, KeyCode::Return},
      {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
      {SDL_SCANCODE_UP, KeyCode::UpArrow},
      {SDL_SCANCODE_APOSTROPHE, KeyCode::Quote},
      {SDL_SCANCODE_CAPSLOCK, KeyCode::None},
      {SDL_SCANCODE_F13, KeyCode::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeyCodeFromScancode(c.scancode), c.key) << SDL_GetScancodeName(c.scancode);
}

TEST(FrameClock, CountsRealTimeClampedToTheLongestFrame) {
  using namespace std::chrono;
  FrameClock clock(0.1f);
  const auto start = FrameClock::Clock::now();
  clock.Reset(start);
  EXPECT_NEAR(clock.Next(start + milliseconds(16)), 0.016f, 1e-4f);
  // A step runs from the previous call, not from Reset: 33 - 16 = 17 ms.
  EXPECT_NEAR(clock.Next(start + milliseconds(33)), 0.017f, 1e-4f);
  EXPECT_FLOAT_EQ(clock.Next(start + seconds(5)), 0.1f) << "a stall steps one long frame at most";
  EXPECT_FLOAT_EQ(clock.Next(start + seconds(4)), 0) << "a clock going back gives no time";
  // Counted from the 5 s call: the backward call at 4 s must not move the reference, or the gap
  // would be 1.02 s and come out clamped to 0.1. The time cut from the stall is dropped, not paid
  // out in later steps.
  EXPECT_NEAR(clock.Next(start + seconds(5) + milliseconds(20)), 0.02f, 1e-4f);
}

}  // namespace
}  // namespace engine::window
