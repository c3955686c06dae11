#pragma once
// Reading colours back from a drawn frame.

#include <cstdlib>

#include "platform/math/Types.h"
#include "platform/render/RgbaImage.h"
#include "platform/ui/RectTransform.h"

namespace windowtest {

// The average colour (0..255 per channel) of a square of pixels around a point, y from the bottom.
inline engine::Vec3 Average(const engine::render::RgbaImage& image, engine::Vec2 at, int half = 3) {
  engine::Vec3 sum(0.0f);
  int n = 0;
  for (int dx = -half; dx <= half; ++dx)
    for (int dy = -half; dy <= half; ++dy, ++n) {
      const engine::render::Rgba c = image.At(int(at.x) + dx, int(at.y) + dy);
      sum += engine::Vec3(c.r, c.g, c.b);
    }
  return sum / float(n);
}

// Share of the pixels of a square around `at` that differ clearly between two frames.
inline float Changed(const engine::render::RgbaImage& a, const engine::render::RgbaImage& b,
                     engine::Vec2 at, int half = 4) {
  int changed = 0, n = 0;
  for (int dx = -half; dx <= half; ++dx)
    for (int dy = -half; dy <= half; ++dy, ++n) {
      const engine::render::Rgba p = a.At(int(at.x) + dx, int(at.y) + dy);
      const engine::render::Rgba q = b.At(int(at.x) + dx, int(at.y) + dy);
      changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30;
    }
  return float(changed) / float(n);
}

// The screen point of an overlay element's rectangle at a fraction of its size.
inline engine::Vec2 OnScreen(const engine::ui::RectTransform& rect, engine::Vec2 fraction) {
  const engine::ui::Rect r = rect.LocalRect();
  return engine::Vec2(rect.TransformPoint(r.Min() + r.Size() * fraction));
}

}  // namespace windowtest
