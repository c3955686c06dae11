#pragma once
// The screen the game draws to: size in pixels and the safe area (the part not covered by
// notches and rounded corners). Process-wide; the window sets it, tests and the headless driver
// set it by hand. Defaults: 1280 x 720 with the whole screen safe.

#include "platform/ui/Rect.h"

namespace engine::ui {

class Screen {
 public:
  static int Width();
  static int Height();
  // Sizes below 1 pixel count as 1, so scale factors and aspect ratios stay finite.
  static void SetSize(int width, int height);
  // The safe area in screen pixels (origin lower-left). Until one is set it follows the screen
  // size; a set area is kept across size changes, clipped to the screen when read.
  static Rect SafeArea();
  static void SetSafeArea(const Rect& area);
  static void ClearSafeArea();  // back to the whole screen
  static void Reset();          // 1280 x 720, whole screen safe (tests)
};

}  // namespace engine::ui
