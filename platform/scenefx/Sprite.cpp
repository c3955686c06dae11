/*
 * Turns PNG files into sprites by decoding them with stb_image and handing the pixels to
 * FromPixels, which takes the buffer over without checking its size against width and height.
 */
#include "platform/scenefx/Sprite.h"

#include <stb/stb_image.h>

namespace engine {

std::unique_ptr<Sprite> Sprite::FromPixels(int w, int h, std::vector<uint8_t> pixels) {
  auto s = std::make_unique<Sprite>();
  s->width = w;
  s->height = h;
  s->rgba = std::move(pixels);
  return s;
}

struct SpriteLoader {
  static std::unique_ptr<Asset> Load(const std::string& path, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The final 4 forces RGBA output whatever the file holds, so a 2 by 3 picture gives 24 bytes.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
      error = path + ": not a readable PNG (" + (stbi_failure_reason() ? stbi_failure_reason() : "?") + ")";
      return nullptr;
    }
    std::vector<uint8_t> pixels(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    return Sprite::FromPixels(w, h, std::move(pixels));
  }
};

namespace {
const bool registered = [] {
  Assets::RegisterLoader(".png", &SpriteLoader::Load);
  return true;
}();
}  // namespace

}  // namespace engine
