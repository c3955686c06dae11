/*
 * Keeps GPU textures for sprites and remembers which sprite each UI image's name led to. Both maps
 * are keyed by instance id and filled on first request. EndFrame advances the counter that
 * ForSprite stamps on its entries, and every so often sweeps out stale ones. A sprite without a
 * texture draws with the white pixel, so its quad shows a plain colour.
 */
#include "platform/render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/ui/Image.h"

namespace engine::render {
namespace {

constexpr uint64_t kPurgeEvery = 600;  // frames between sweeps for textures of gone sprites

GlTexture SoftSpotTexture() {
  constexpr int kSide = 64;
  std::vector<unsigned char> rgba(size_t(kSide * kSide * 4), 255);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      // Samples at texel centres, so the spot is symmetric: x = 0 gives -0.984 and x = 63 gives
      // 0.984.
      const float dx = (float(x) + 0.5f) / kSide * 2 - 1, dy = (float(y) + 0.5f) / kSide * 2 - 1;
      const float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
      // Fades with no visible edge: 1 at the centre, 0.5625 at r = 0.5, 0 at the rim, where the
      // slope is zero too.
      const float a = (1 - r * r) * (1 - r * r);
      rgba[size_t((y * kSide + x) * 4 + 3)] = (unsigned char)(std::lround(a * 255));
    }
  return MakeRgbaTexture(kSide, kSide, rgba.data());
}

}  // namespace

TextureCache::TextureCache() {
  const unsigned char pixel[4] = {255, 255, 255, 255};
  white = MakeRgbaTexture(1, 1, pixel);
  softSpot = SoftSpotTexture();
}

GLuint TextureCache::ForSprite(const Sprite& sprite) {
  SpriteTexture& entry = sprites[sprite.InstanceId()];
  entry.lastUsed = frame;
  if (!entry.texture) {
    entry.sprite = AssetRef<Sprite>(&sprite);
    // Too few pixels would let the upload read past the buffer. The empty texture stored instead
    // is tried again on the next call.
    const bool complete =
        sprite.Pixels().size() >= size_t(sprite.Width()) * size_t(sprite.Height()) * 4;
    entry.texture = complete
                        ? MakeRgbaTexture(sprite.Width(), sprite.Height(), sprite.Pixels().data())
                        : GlTexture();
  }
  return entry.texture ? entry.texture.Get() : white.Get();
}

const Sprite* TextureCache::SpriteOf(const ui::Image& image) {
  if (image.sprite.empty()) return nullptr;
  ImageSprite& entry = images[image.InstanceId()];
  // A failed lookup counts as resolved too, so a missing sprite is not searched for again until
  // the name changes.
  if (!entry.resolved || entry.name != image.sprite) {
    entry.name = image.sprite;
    entry.resolved = true;
    const Sprite* found =
        Assets::IsSafeName(image.sprite) ? Assets::TryLoad<Sprite>(image.sprite) : nullptr;
    entry.sprite = AssetRef<Sprite>(found);
    if (!found)
      Log::WarningOnce(
          "render.missing-sprite." + image.sprite,
          "UI image sprite '" + image.sprite + "' does not load; its plain colour shows", &image);
  }
  return entry.sprite.Get();
}

void TextureCache::EndFrame() {
  ++frame;
  if (frame % kPurgeEvery != 0) return;
  std::erase_if(sprites, [&](const auto& kv) {
    // Sweeps come at multiples of 600, so a texture last used in frame 1 survives frame 600 (599
    // idle) and goes at 1200.
    return !kv.second.sprite || frame - kv.second.lastUsed > kPurgeEvery;
  });
  std::erase_if(images, [](const auto& kv) {
    return !Object::Resolve(Handle{uint32_t(kv.first), uint32_t(kv.first >> 32)});
  });
}

}  // namespace engine::render
