#pragma once
// Reading colours back from a drawn frame.

#include "platform/math/Types.h"
#include "platform/render/RgbaImage.h"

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

}  // namespace windowtest
