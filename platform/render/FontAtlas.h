#pragma once
// A TrueType font baked once into a coverage bitmap (stb_truetype) at one pixel size; text of
// any size is drawn by scaling its glyphs. It covers Latin with its accents, the common
// punctuation, arrows and a few symbols; anything else draws as '?'.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::render {

struct Glyph {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // in the bitmap, 0..1, v down
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad from the pen on the baseline, baked pixels, y down
  float advance = 0;                     // baked pixels
};

class FontAtlas {
 public:
  // Bakes `ttfPath` with lines `pixelHeight` tall (ascent to descent). Nothing, and `error`,
  // when the file cannot be read or is not a font.
  static std::unique_ptr<FontAtlas> Load(const std::string& ttfPath, float pixelHeight,
                                         std::string& error);

  const Glyph& Find(uint32_t codePoint) const;  // the '?' glyph for what is not baked
  bool Has(uint32_t codePoint) const;
  float Ascent() const { return ascent; }    // baked pixels above the baseline
  float Descent() const { return descent; }  // baked pixels below it (positive)
  float LineHeight() const { return ascent + descent; }
  int Width() const { return width; }
  int Height() const { return height; }
  const std::vector<uint8_t>& Coverage() const { return coverage; }  // rows top to bottom

 private:
  int width = 0, height = 0;
  std::vector<uint8_t> coverage;
  std::vector<Glyph> glyphs;
  std::vector<int16_t> index;  // code point -> glyph, -1 when not baked
  int fallback = 0;
  float ascent = 0, descent = 0;
};

// The DejaVu Sans face of this system (or another sans face where it is missing); empty when
// none is installed.
std::string FindSystemFont(bool bold);

}  // namespace engine::render
