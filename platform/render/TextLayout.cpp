/*
 * Lays out a UTF-8 string in a box and returns positioned glyph quads, the text's extent and a
 * caret position. Layout runs the passes in a fixed order over shared members: Decode fills chars,
 * BreakLines cuts them into lines of index ranges, Fit shortens those lines to the box, and the
 * last loop places what is left. Each pass relies on the one before and clears or edits its
 * results, so one TextLayout serves one call at a time. The y axis points up, with the box's
 * bottom at 0.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/render/FontAtlas.h"

namespace engine::render {
namespace {

constexpr uint32_t kEllipsis = 0x2026;

bool IsSpace(uint32_t cp) {
  return cp == ' ' || cp == '\t';
}

// The alignments are numbered row by row, three to a row: value 5 gives column 2 and row 1, so
// right and middle.
int Column(ui::TextAlignment a) {
  return int(a) % 3;  // left, centre, right
}
int Row(ui::TextAlignment a) {
  return int(a) / 3;  // upper, middle, lower
}

}  // namespace

// Decodes the first character of s and sets length to the bytes it used. A stray continuation
// byte, a cut-off sequence or a bad continuation yields U+FFFD with length 1, so the caller moves
// on by one byte and picks up again at the next character. Bytes E2 80 A6 give 2, then 0x80, then
// 0x2026.
uint32_t DecodeUtf8(std::string_view s, size_t& length) {
  const auto byte = [&](size_t i) { return uint32_t(uint8_t(s[i])); };
  length = 1;
  if (s.empty()) return length = 0, 0;
  const uint32_t b0 = byte(0);
  if (b0 < 0x80) return b0;
  int extra = b0 >= 0xF0 && b0 < 0xF8 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC2 && b0 < 0xE0 ? 1 : -1;
  if (extra < 0 || s.size() <= size_t(extra)) return 0xFFFD;
  uint32_t cp = b0 & (0x3Fu >> extra);
  for (int i = 1; i <= extra; ++i) {
    const uint32_t b = byte(size_t(i));
    if ((b & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (b & 0x3F);
  }
  length = size_t(extra) + 1;
  return cp;
}

// Makes one Char per code point, newlines included, because colour runs and maxVisible count
// positions in this list. The runs must be sorted by begin: the scan stops at the first one that
// starts after the character. A run replaces the colour, but its alpha is multiplied by the text's
// own.
void TextLayout::Decode(const FontAtlas& font, const TextLayoutInput& in, float scale) {
  chars.clear();
  size_t runIndex = 0;
  for (size_t at = 0; at < in.text.size();) {
    size_t length = 0;
    uint32_t cp = DecodeUtf8(in.text.substr(at), length);
    at += length;
    const size_t index = chars.size();
    while (runIndex < in.runs.size() && in.runs[runIndex].end <= index) ++runIndex;
    Vec4 color = in.color;
    // Runs nest: the innermost (latest starting) run that covers the character wins.
    for (size_t r = runIndex; r < in.runs.size() && in.runs[r].begin <= index; ++r)
      if (index < in.runs[r].end) {
        const Color& c = in.runs[r].color;
        color = Vec4(c.r, c.g, c.b, c.a * in.color.a);
      }
    if (cp == '\t') cp = ' ';
    // A carriage return keeps its place (colour runs count it) but takes no room.
    const bool carriageReturn = cp == '\r';
    if (carriageReturn) cp = ' ';
    const float advance = cp == '\n' || carriageReturn ? 0 : font.Find(cp).advance * scale;
    chars.push_back({cp, color, advance});
  }
}

void TextLayout::BreakLines(const TextLayoutInput& in) {
  lines.clear();
  // The small slack keeps rounding from wrapping text that exactly fills the box; Fit uses the
  // same value.
  const float limit = in.size.x + 1e-3f;
  size_t begin = 0;
  float width = 0;
  size_t lastSpace = SIZE_MAX;
  for (size_t i = 0; i < chars.size(); ++i) {
    const Char& c = chars[i];
    if (c.codePoint == '\n') {
      lines.push_back({begin, i, width, false});
      begin = i + 1, width = 0, lastSpace = SIZE_MAX;
      continue;
    }
    // Requiring i > begin leaves at least one character on each wrapped line, so a box narrower
    // than a glyph still makes progress. Spaces never trigger a break; they may hang over the
    // edge.
    if (in.wordWrap && i > begin && !IsSpace(c.codePoint) && width + c.advance > limit) {
      if (lastSpace != SIZE_MAX && lastSpace > begin) {
        float w = 0;
        for (size_t k = begin; k < lastSpace; ++k) w += chars[k].advance;
        lines.push_back({begin, lastSpace, w, false});
        // The space at the break belongs to neither line. Without a space to break at, the word
        // itself is split before character i.
        begin = lastSpace + 1;
      } else {
        lines.push_back({begin, i, width, false});
        begin = i;
      }
      width = 0;
      // The characters already passed since the break now open the new line, so their width is
      // summed again.
      for (size_t k = begin; k < i; ++k) width += chars[k].advance;
      lastSpace = SIZE_MAX;
    }
    if (IsSpace(c.codePoint)) lastSpace = i;
    width += c.advance;
  }
  lines.push_back({begin, chars.size(), width, false});
  // Spaces at the end of a wrapped line take no room when aligning it.
  for (Line& line : lines)
    while (line.end > line.begin && IsSpace(chars[line.end - 1].codePoint) && in.wordWrap) {
      line.width -= chars[line.end - 1].advance;
      --line.end;
    }
}

void TextLayout::Fit(const FontAtlas& font, const TextLayoutInput& in, float scale) {
  if (in.overflow == ui::TextOverflow::Overflow) return;
  const float ellipsisWidth = font.Find(kEllipsis).advance * scale;
  // Counts whole lines only: a height of 40 at font size 12 fits 3. A box lower than one line fits
  // none, which leaves lines empty.
  const size_t fitting = size_t(std::max(0.0f, std::floor(in.size.y / in.fontSize + 1e-3f)));
  bool cut = false;
  if (lines.size() > fitting) {
    lines.resize(fitting);
    cut = true;
  }
  const float limit = in.size.x + 1e-3f;
  for (size_t i = 0; i < lines.size(); ++i) {
    Line& line = lines[i];
    const bool last = i + 1 == lines.size();
    const bool wide = line.width > limit;
    // A line is touched if it is too wide, or if it is the last one kept after lines were dropped,
    // so that the ellipsis shows there is more text.
    if (!wide && !(last && cut)) continue;
    const bool ellipsis = in.overflow == ui::TextOverflow::Ellipsis;
    // With a limit of 50 and an ellipsis 10 wide, characters are dropped until the line is at most
    // 40. It may end up empty and still carry the ellipsis.
    const float room = limit - (ellipsis ? ellipsisWidth : 0);
    while (line.end > line.begin && line.width > room) {
      line.width -= chars[line.end - 1].advance;
      --line.end;
    }
    if (ellipsis) {
      while (line.end > line.begin && IsSpace(chars[line.end - 1].codePoint)) {
        line.width -= chars[line.end - 1].advance;
        --line.end;
      }
      line.ellipsis = true;
      line.width += ellipsisWidth;
    }
  }
}

void TextLayout::Layout(const FontAtlas& font, const TextLayoutInput& in, TextLayoutResult& out) {
  out.glyphs.clear();
  out.lineCount = 0;
  out.extent = Vec2(0.0f);
  out.caretHeight = in.fontSize;
  // Written as a negation so that a NaN size returns here too, with an empty result.
  if (!(in.fontSize > 0)) return;
  const float scale = in.fontSize / font.LineHeight();
  Decode(font, in, scale);
  BreakLines(in);
  Fit(font, in, scale);

  const float lineHeight = in.fontSize;
  const float blockHeight = lineHeight * float(lines.size());
  float top = in.size.y;  // upper
  // In a box 100 high, a block of 40 starts at 70 when centred and at 40 when it sits at the
  // bottom.
  if (Row(in.alignment) == 1) top = (in.size.y + blockHeight) / 2;
  if (Row(in.alignment) == 2) top = blockHeight;
  const float ascent = font.Ascent() * scale;
  const float descent = font.Descent() * scale;

  auto lineStart = [&](float width) {
    const int column = Column(in.alignment);
    return column == 0 ? 0.0f : column == 1 ? (in.size.x - width) / 2 : in.size.x - width;
  };
  auto emit = [&](uint32_t cp, float penX, float baseline, const Vec4& color) {
    const Glyph& g = font.Find(cp);
    if (g.x1 <= g.x0 || g.y1 <= g.y0) return;  // blank
    LaidGlyph lg;
    // Glyph boxes measure y downwards from the baseline while the layout's y goes up, so y1 gives
    // the lower edge.
    lg.min = Vec2(penX + g.x0 * scale, baseline - g.y1 * scale);
    lg.max = Vec2(penX + g.x1 * scale, baseline - g.y0 * scale);
    lg.uvMin = Vec2(g.u0, g.v1);  // the bitmap runs top down
    lg.uvMax = Vec2(g.u1, g.v0);
    lg.color = color;
    out.glyphs.push_back(lg);
  };

  // These values stand when Fit has left no lines; otherwise the caret ends up after the last
  // line.
  float caretX = lineStart(0), caretBaseline = top - ascent;
  for (size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    const float baseline = top - float(l) * lineHeight - ascent;
    float pen = lineStart(line.width);
    for (size_t i = line.begin; i < line.end; ++i) {
      if (int(i) < in.maxVisible && !IsSpace(chars[i].codePoint))
        emit(chars[i].codePoint, pen, baseline, chars[i].color);
      // The pen advances past hidden characters too, so raising maxVisible reveals text without
      // shifting it.
      pen += chars[i].advance;
    }
    if (line.ellipsis && line.end > line.begin && int(line.end) <= in.maxVisible)
      emit(kEllipsis, pen, baseline, chars[line.end - 1].color);
    else if (line.ellipsis && line.end == line.begin)
      emit(kEllipsis, pen, baseline, in.color);
    out.extent.x = std::max(out.extent.x, line.width);
    caretX = pen;
    caretBaseline = baseline;
  }
  out.lineCount = int(lines.size());
  out.extent.y = blockHeight;
  out.caret = Vec2(caretX, caretBaseline - descent);
}

}  // namespace engine::render
