#pragma once
// A picture read back from the renderer: RGBA8 rows from the top down, as PNG files keep them.

#include <cstdint>
#include <string>
#include <vector>

namespace engine::render {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;

  bool Empty() const { return width <= 0 || height <= 0; }
  // x from the left, y from the bottom (screen pixels, as the UI and cameras count them);
  // clamped to the picture.
  Rgba At(int x, int yFromBottom) const;
};

// Writes `image` as a PNG (stb_image_write); false, with `error`, when it cannot be written.
bool WritePng(const std::string& path, const RgbaImage& image, std::string& error);
// Reads a PNG back (tests, tools); an empty image when it cannot be read.
RgbaImage ReadPng(const std::string& path);

}  // namespace engine::render
