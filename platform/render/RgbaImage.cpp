/*
 * Looks up single pixels and moves pictures to and from PNG files through stb, at 4 bytes per
 * pixel in rows from the top down.
 */
#include "platform/render/RgbaImage.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <filesystem>

namespace engine::render {

Rgba RgbaImage::At(int x, int yFromBottom) const {
  if (Empty()) return {};
  x = std::clamp(x, 0, width - 1);
  // Rows are stored top down: at height 720, yFromBottom 0 is row 719, and 719 or more is row 0.
  const int row = height - 1 - std::clamp(yFromBottom, 0, height - 1);
  const uint8_t* p = &pixels[(size_t(row) * size_t(width) + size_t(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

bool WritePng(const std::string& path, const RgbaImage& image, std::string& error) {
  if (image.Empty() || image.pixels.size() < size_t(image.width) * size_t(image.height) * 4)
    return error = "nothing to write to '" + path + "'", false;
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // `ec` is not examined; if the folder is still missing, the write below fails and sets `error`.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(),
                      image.width * 4))
    return error = "cannot write '" + path + "'", false;
  return true;
}

RgbaImage ReadPng(const std::string& path) {
  RgbaImage image;
  int channels = 0;
  // The final 4 asks for RGBA whatever the file holds; `channels` receives the file's own count.
  unsigned char* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
  if (!data) return {};
  image.pixels.assign(data, data + size_t(image.width) * size_t(image.height) * 4);
  stbi_image_free(data);
  return image;
}

}  // namespace engine::render
