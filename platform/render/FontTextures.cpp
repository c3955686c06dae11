/*
 * Finds, bakes and uploads the two faces in the constructor, which therefore needs a current
 * OpenGL context. Face and Texture choose by the same test, so glyph coordinates always go with
 * the bitmap they were baked for.
 */
#include "platform/render/FontTextures.h"

#include <string>
#include <vector>

#include "platform/engine/Log.h"

namespace engine::render {
namespace {

// Big enough for headings, small enough that the bitmaps stay small; smaller text uses mipmaps.
constexpr float kBakedPixelHeight = 40;

GlTexture Upload(const FontAtlas& atlas) {
  std::vector<unsigned char> rgba(atlas.Coverage().size() * 4, 255);
  // Colour stays white and only alpha carries the coverage, so filtering and mipmaps cannot darken
  // the glyph edges.
  for (size_t i = 0; i < atlas.Coverage().size(); ++i) rgba[i * 4 + 3] = atlas.Coverage()[i];
  return MakeRgbaTexture(atlas.Width(), atlas.Height(), rgba.data());
}

std::unique_ptr<FontAtlas> LoadFace(bool bold) {
  const std::string path = FindSystemFont(bold);
  if (path.empty()) return nullptr;
  std::string error;
  auto atlas = FontAtlas::Load(path, kBakedPixelHeight, error);
  if (!atlas) Log::Warning(error);
  return atlas;
}

}  // namespace

FontTextures::FontTextures() : regular(LoadFace(false)), heavy(LoadFace(true)) {
  if (!regular) {
    Log::Warning("No font found (install fonts-dejavu-core): texts are not drawn");
    return;
  }
  regularTexture = Upload(*regular);
  if (heavy) heavyTexture = Upload(*heavy);
}

const FontAtlas* FontTextures::Face(bool bold) const {
  return bold && heavy ? heavy.get() : regular.get();
}

GLuint FontTextures::Texture(bool bold) const {
  // Gives 0 when no face was loaded, as the handle was never filled.
  return bold && heavy ? heavyTexture.Get() : regularTexture.Get();
}

}  // namespace engine::render
