#pragma once
// The UI's two faces (regular and bold) baked and uploaded once. Without a usable font on the
// system texts are not drawn, and that is reported once.

#include <memory>

#include "platform/render/FontAtlas.h"
#include "platform/render/GlHandle.h"

namespace engine::render {

class FontTextures {
 public:
  FontTextures();
  // The face for `bold` text (the regular one when there is no bold face); none without fonts.
  const FontAtlas* Face(bool bold) const;
  GLuint Texture(bool bold) const;

 private:
  std::unique_ptr<FontAtlas> regular, heavy;
  GlTexture regularTexture, heavyTexture;
};

}  // namespace engine::render
