/*
 * Keeps the screen size and an optional safe area in one process-wide state, created on first use.
 */
#include "platform/ui/Screen.h"

#include <algorithm>

namespace engine::ui {
namespace {
struct ScreenState {
  int width = 1280;
  int height = 720;
  bool hasSafeArea = false;
  Rect safeArea;
};
ScreenState& State() {
  static ScreenState state;
  return state;
}
}  // namespace

int Screen::Width() {
  return State().width;
}
int Screen::Height() {
  return State().height;
}

void Screen::SetSize(int width, int height) {
  State().width = std::max(1, width);
  State().height = std::max(1, height);
}

Rect Screen::SafeArea() {
  const ScreenState& s = State();
  const Rect full{0, 0, float(s.width), float(s.height)};
  if (!s.hasSafeArea) return full;
  const Vec2 min = glm::clamp(s.safeArea.Min(), full.Min(), full.Max());
  // With min as the lower bound the size cannot turn negative: on a 1280-wide screen an area from
  // x = 1300 to 1400 gives min 1280 and max 1280, a width of 0.
  const Vec2 max = glm::clamp(s.safeArea.Max(), min, full.Max());
  return Rect::MinMax(min, max);
}

void Screen::SetSafeArea(const Rect& area) {
  State().safeArea = area;
  State().hasSafeArea = true;
}

void Screen::ClearSafeArea() {
  State().hasSafeArea = false;
}

void Screen::Reset() {
  State() = ScreenState{};
}

}  // namespace engine::ui
