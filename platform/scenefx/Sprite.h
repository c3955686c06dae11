#pragma once
// A picture loaded from a PNG file in data/assets (e.g. "@icons/food" for icons/food.png).

#include <cstdint>
#include <vector>

#include "platform/engine/Asset.h"

namespace engine {

class Sprite final : public Asset {
 public:
  int Width() const { return width; }
  int Height() const { return height; }
  const std::vector<uint8_t>& Pixels() const { return rgba; }  // rows top to bottom, RGBA8
  static std::unique_ptr<Sprite> FromPixels(int width, int height, std::vector<uint8_t> rgba);

 private:
  friend struct SpriteLoader;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

}  // namespace engine
