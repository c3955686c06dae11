/*
 * Bakes one TrueType face into a single-channel bitmap plus a table from code point to glyph. Load
 * reads the whole file, packs the code points of kRanges into a square bitmap, then turns the
 * packer's results into Glyph records with normalised texture coordinates. Find and Has only read
 * the table afterwards, so lookups cost an array access. FindSystemFont supplies a path that can
 * be handed to Load.
 */
#include "platform/render/FontAtlas.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine::render {
namespace {

struct Range {
  uint32_t first, count;
};
// Latin-1 and Latin Extended-A; dashes, quotes, bullet and ellipsis; the euro; arrows; a few
// shapes (stars, hearts, check and cross marks) that game texts like to use.
constexpr Range kRanges[] = {{32, 95},    {160, 224},  {0x2010, 24}, {0x20AC, 1}, {0x2190, 4},
                             {0x25A0, 2}, {0x25B2, 1}, {0x25BC, 1},  {0x25CF, 1}, {0x2605, 2},
                             {0x2665, 1}, {0x2713, 2}, {0x2717, 2}};
// One past the highest code point the index can hold; every range above must end below it, as Load
// writes index[cp] unchecked. The last one ends at 0x2718.
constexpr uint32_t kIndexSize = 0x2800;

}  // namespace

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::string& path, float pixelHeight,
                                           std::string& error) {
  std::ifstream in(path, std::ios::binary);
  // The comma operator stores the message and then yields nullptr as the result; the other
  // failures below return the same way.
  if (!in) return error = "cannot read the font '" + path + "'", nullptr;
  const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  // info keeps pointing into file's bytes, so file must stay alive and unchanged until the last
  // stbtt call.
  stbtt_fontinfo info;
  if (file.empty() ||
      !stbtt_InitFont(&info, file.data(), stbtt_GetFontOffsetForIndex(file.data(), 0)))
    return error = "'" + path + "' is not a TrueType font", nullptr;

  auto atlas = std::make_unique<FontAtlas>();
  const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
  int ascentUnits = 0, descentUnits = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascentUnits, &descentUnits, &gap);
  // The scale maps ascent minus descent to pixelHeight. Fonts store the descent as a negative
  // number, so it is negated here, and the two then add up to the line height.
  atlas->ascent = float(ascentUnits) * scale;
  atlas->descent = -float(descentUnits) * scale;

  size_t glyphCount = 0;
  for (const Range& r : kRanges) glyphCount += r.count;
  std::vector<stbtt_packedchar> packed(glyphCount);
  std::vector<stbtt_pack_range> ranges;
  size_t offset = 0;
  for (const Range& r : kRanges) {
    stbtt_pack_range pr{};
    pr.font_size = pixelHeight;
    pr.first_unicode_codepoint_in_range = int(r.first);
    pr.num_chars = int(r.count);
    // All ranges share one packed array, each starting where the previous one ended: the first
    // takes 0 to 94, the second starts at 95. packed must not be resized once these pointers are
    // taken.
    pr.chardata_for_range = packed.data() + offset;
    ranges.push_back(pr);
    offset += r.count;
  }
  // Grow the bitmap until everything fits.
  for (int side = 512; side <= 4096; side *= 2) {
    // Each try starts over with an empty bitmap of twice the side, up to 4096; width and height
    // keep the side that succeeded.
    atlas->width = atlas->height = side;
    atlas->coverage.assign(size_t(side) * size_t(side), 0);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, atlas->coverage.data(), side, side, 0, 1, nullptr))
      return error = "cannot bake the font '" + path + "'", nullptr;
    const int ok = stbtt_PackFontRanges(&pack, file.data(), 0, ranges.data(), int(ranges.size()));
    stbtt_PackEnd(&pack);
    if (ok) break;
    if (side == 4096) return error = "the font '" + path + "' does not fit its bitmap", nullptr;
  }

  atlas->index.assign(kIndexSize, -1);
  // Walks the ranges in the same order as the packing did, so offset + i finds the entry of code
  // point r.first + i.
  offset = 0;
  const float w = float(atlas->width), h = float(atlas->height);
  for (const Range& r : kRanges) {
    for (uint32_t i = 0; i < r.count; ++i) {
      const uint32_t cp = r.first + i;
      // A code point the face lacks would bake as its empty "missing" box: leave it out.
      if (cp != ' ' && cp != 0xA0 && stbtt_FindGlyphIndex(&info, int(cp)) == 0) continue;
      const stbtt_packedchar& p = packed[offset + i];
      Glyph g;
      g.u0 = float(p.x0) / w, g.v0 = float(p.y0) / h, g.u1 = float(p.x1) / w,
      g.v1 = float(p.y1) / h;
      g.x0 = p.xoff, g.y0 = p.yoff, g.x1 = p.xoff2, g.y1 = p.yoff2;
      g.advance = p.xadvance;
      // Skipped code points make glyph numbers differ from packed positions, so the number is
      // taken from glyphs just before the push.
      atlas->index[cp] = int16_t(atlas->glyphs.size());
      atlas->glyphs.push_back(g);
    }
    offset += r.count;
  }
  // Without a '?' the fallback is glyph 0, which is the space: it comes first in kRanges and is
  // exempt from the skip above.
  atlas->fallback = atlas->index['?'] >= 0 ? atlas->index['?'] : 0;
  if (atlas->glyphs.empty()) return error = "the font '" + path + "' has no Latin glyphs", nullptr;
  return atlas;
}

bool FontAtlas::Has(uint32_t cp) const {
  // The size test must come first, since code points from 0x2800 up lie outside the table.
  return cp < index.size() && index[cp] >= 0;
}

const Glyph& FontAtlas::Find(uint32_t cp) const {
  return glyphs[size_t(Has(cp) ? index[cp] : fallback)];
}

// Returns the first candidate that is a regular file. A bold search that finds nothing repeats
// once as a regular one, so a bold request can return a regular face.
std::string FindSystemFont(bool bold) {
  const char* regular[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                           "/usr/share/fonts/TTF/DejaVuSans.ttf",
                           "/usr/share/fonts/dejavu/DejaVuSans.ttf",
                           "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"};
  const char* heavy[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                         "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
                         "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
                         "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"};
  std::error_code ec;
  for (const char* p : bold ? heavy : regular)
    if (std::filesystem::is_regular_file(p, ec)) return p;
  return bold ? FindSystemFont(false) : std::string();
}

}  // namespace engine::render
