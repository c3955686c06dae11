#pragma once
// GPU copies of the pictures the renderer draws: sprites by identity (uploaded on first use,
// dropped a while after their asset is gone), the sprites UI images name (looked up once per
// image and name), and two built-in textures: plain white and a soft round spot.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/engine/Asset.h"
#include "platform/render/GlHandle.h"
#include "platform/scenefx/Sprite.h"

namespace engine::ui {
class Image;
}

namespace engine::render {

class TextureCache {
 public:
  TextureCache();

  GLuint White() const { return white.Get(); }
  GLuint SoftSpot() const { return softSpot.Get(); }  // white, alpha falling off to the rim
  GLuint ForSprite(const Sprite& sprite);
  // The sprite `image` shows, or none (a plain colour) when it names none or one that does not
  // load; a missing one is reported once.
  const Sprite* SpriteOf(const ui::Image& image);
  void EndFrame();

 private:
  struct SpriteTexture {
    AssetRef<Sprite> sprite;
    GlTexture texture;
    uint64_t lastUsed = 0;
  };
  struct ImageSprite {
    std::string name;
    AssetRef<Sprite> sprite;
    bool resolved = false;
  };

  GlTexture white, softSpot;
  std::unordered_map<uint64_t, SpriteTexture> sprites;  // by the sprite's instance id
  std::unordered_map<uint64_t, ImageSprite> images;     // by the image's instance id
  uint64_t frame = 0;
};

}  // namespace engine::render
