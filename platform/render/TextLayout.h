#pragma once
// Lays a text out in a rectangle: lines broken at '\n' and, with word wrap, at the last space
// that keeps a line inside the width (a word longer than the line is cut); lines aligned
// horizontally and vertically; the lines that do not fit cut off (Truncate) or ending in "…"
// (Ellipsis), or all kept (Overflow). Only the first maxVisible characters get glyphs, but the
// layout is that of the whole text, so a text typed out character by character does not reflow.
//
// Units are the caller's (canvas units for UI texts, metres for world labels): fontSize is the
// height of a line. Positions are from the rectangle's lower-left corner, y up.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/math/Types.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace engine::render {

class FontAtlas;

struct LaidGlyph {
  Vec2 min{0.0f}, max{0.0f};      // quad corners
  Vec2 uvMin{0.0f}, uvMax{0.0f};  // bitmap coordinates at `min` and at `max`
  Vec4 color{1.0f};
};

struct TextLayoutInput {
  std::string_view text;  // UTF-8, without markup
  std::span<const ui::ColorRun> runs;
  Vec4 color{1.0f};
  float fontSize = 14;
  Vec2 size{100.0f, 20.0f};  // the rectangle
  ui::TextAlignment alignment = ui::TextAlignment::UpperLeft;
  bool wordWrap = true;
  ui::TextOverflow overflow = ui::TextOverflow::Overflow;
  int maxVisible = 1 << 30;
};

struct TextLayoutResult {
  std::vector<LaidGlyph> glyphs;
  Vec2 caret{0.0f};  // lower end of the caret after the last character
  float caretHeight = 0;
  Vec2 extent{0.0f};  // width of the longest line, height of the kept lines
  int lineCount = 0;  // kept lines
};

// Reuses the storage of `out` and of its own scratch buffers.
class TextLayout {
 public:
  void Layout(const FontAtlas& font, const TextLayoutInput& in, TextLayoutResult& out);

 private:
  struct Char {
    uint32_t codePoint;
    Vec4 color;
    float advance;
  };
  struct Line {
    size_t begin, end;  // [begin, end) into chars
    float width;
    bool ellipsis;
  };
  void Decode(const FontAtlas& font, const TextLayoutInput& in, float scale);
  void BreakLines(const TextLayoutInput& in);
  void Fit(const FontAtlas& font, const TextLayoutInput& in, float scale);

  std::vector<Char> chars;
  std::vector<Line> lines;
};

// The code point at the start of `text` and its length in bytes (a malformed byte is U+FFFD).
uint32_t DecodeUtf8(std::string_view text, size_t& length);

}  // namespace engine::render
