// Laying texts out in their rectangles with the system's DejaVu face: wrapping, alignment, the
// overflow modes, typing effects, colour runs and the caret.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/render/FontAtlas.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/RichText.h"

namespace engine::render {
namespace {

using ui::TextAlignment;
using ui::TextOverflow;

// The face is loaded once and shared through a static pointer, while gtest builds a new fixture,
// and with it a new TextLayout, for each test. Coordinates run upwards from the lower left corner
// of the rectangle, so the top line has the largest y.
class TextLayoutTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    const std::string path = FindSystemFont(false);
    ASSERT_FALSE(path.empty()) << "no font installed (fonts-dejavu-core)";
    // release() takes the atlas out of its smart pointer, so the suite owns it from here and
    // TearDownTestSuite has to delete it.
    font = FontAtlas::Load(path, 40, error).release();
    ASSERT_NE(font, nullptr) << error;
  }
  static void TearDownTestSuite() {
    delete font;
    // Cleared so that a repeated run of the suite does not start with a dangling pointer.
    font = nullptr;
  }

  // Runs one layout with the defaults most checks want. The default maxVisible, 1 << 30, is far
  // above the length of these texts, so no typing cut applies.
  TextLayoutResult Lay(std::string_view text, Vec2 size,
                       TextAlignment alignment = TextAlignment::UpperLeft,
                       TextOverflow overflow = TextOverflow::Overflow, bool wrap = true,
                       int maxVisible = 1 << 30) {
    TextLayoutInput in;
    in.text = text;
    // The expected numbers below rest on this size: a line is 20 high, whatever size the atlas was
    // loaded at.
    in.fontSize = 20;
    in.size = size;
    in.alignment = alignment;
    in.overflow = overflow;
    in.wordWrap = wrap;
    in.maxVisible = maxVisible;
    TextLayoutResult out;
    layout.Layout(*font, in, out);
    return out;
  }
  // Without glyphs this returns 1e9, which passes a "not below zero" check, so the truncation test
  // counts the glyphs as well.
  static float Lowest(const TextLayoutResult& r) {
    float y = 1e9f;
    for (const LaidGlyph& g : r.glyphs) y = std::min(y, g.min.y);
    return y;
  }
  static float Rightmost(const TextLayoutResult& r) {
    float x = -1e9f;
    for (const LaidGlyph& g : r.glyphs) x = std::max(x, g.max.x);
    return x;
  }

  static inline FontAtlas* font = nullptr;
  TextLayout layout;
};

TEST_F(TextLayoutTest, WrapsAtSpacesAndCutsWordsLongerThanTheLine) {
  const TextLayoutResult words = Lay("the fire needs more wood tonight", {120, 200});
  EXPECT_GE(words.lineCount, 3);
  EXPECT_LE(Rightmost(words), 120.5f);
  // Wrapping happens between words: the first line ends before "needs" starts a line of its own.
  const TextLayoutResult one = Lay("the fire", {120, 200});
  EXPECT_EQ(one.lineCount, 1);

  // There is no space to break at, so the word itself has to be cut wherever the 60 units run out.
  const TextLayoutResult word = Lay("Supercalifragilistic", {60, 400});
  EXPECT_GE(word.lineCount, 3);
  EXPECT_LE(Rightmost(word), 60.5f);
  EXPECT_EQ(word.glyphs.size(), 20u);  // nothing lost in the cuts

  const TextLayoutResult unwrapped = Lay("the fire needs more wood tonight", {120, 200},
                                         TextAlignment::UpperLeft, TextOverflow::Overflow, false);
  EXPECT_EQ(unwrapped.lineCount, 1);
  EXPECT_GT(Rightmost(unwrapped), 120);
  // Three newlines make four lines: the blank one between "b" and "c" counts too.
  EXPECT_EQ(Lay("a\nb\n\nc", {200, 200}).lineCount, 4);
}

TEST_F(TextLayoutTest, AlignsLinesAndBlocksInTheRectangle) {
  const Vec2 size(300, 100);
  struct Case {
    TextAlignment alignment;
    float centreX, centreY;  // expected middle of the glyphs' bounds
  };
  // An upper-left line starts at x 0, so its right edge serves as the width of the text. Right
  // alignment then puts the middle at 300 - width / 2. Vertically, a 20 high line in a height of
  // 100 has its middle at 90, 50 or 10.
  const TextLayoutResult reference = Lay("Coins", size);
  const float width = Rightmost(reference);
  for (const Case& c : {Case{TextAlignment::UpperLeft, width / 2, 100 - 10},
                        Case{TextAlignment::MiddleCenter, 150, 50},
                        Case{TextAlignment::LowerRight, 300 - width / 2, 10},
                        Case{TextAlignment::UpperCenter, 150, 100 - 10},
                        Case{TextAlignment::MiddleRight, 300 - width / 2, 50}}) {
    const TextLayoutResult r = Lay("Coins", size, c.alignment);
    float minX = 1e9f, maxX = -1e9f;
    for (const LaidGlyph& g : r.glyphs)
      minX = std::min(minX, g.min.x), maxX = std::max(maxX, g.max.x);
    // Glyph bounds need not match the advances of the pen, hence 3 units of tolerance here against
    // half a unit for the line box.
    EXPECT_NEAR((minX + maxX) / 2, c.centreX, 3) << int(c.alignment);
    // The line box (font size high) is what is placed; the glyphs sit inside it.
    const float lineBottom = r.caret.y, lineTop = r.caret.y + r.caretHeight;
    EXPECT_NEAR((lineBottom + lineTop) / 2, c.centreY, 0.5f) << int(c.alignment);
  }
}

TEST_F(TextLayoutTest, OverflowModesKeepCutOrEllipsizeExtraLines) {
  const std::string text = "one\ntwo\nthree\nfour\nfive";
  const Vec2 size(200, 50);  // two and a half lines of 20
  const TextLayoutResult overflow =
      Lay(text, size, TextAlignment::UpperLeft, TextOverflow::Overflow);
  EXPECT_EQ(overflow.lineCount, 5);
  // The line bottoms lie at 50 - 20n, so the third to fifth are at -10, -30 and -50, below the
  // rectangle.
  EXPECT_LT(Lowest(overflow), 0);

  const TextLayoutResult truncate =
      Lay(text, size, TextAlignment::UpperLeft, TextOverflow::Truncate);
  // The third line would end at -10, so it is dropped whole instead of being shown in part.
  EXPECT_EQ(truncate.lineCount, 2);
  EXPECT_GE(Lowest(truncate), 0);
  EXPECT_EQ(truncate.glyphs.size(), 6u);  // "one", "two"

  const TextLayoutResult ellipsis =
      Lay(text, size, TextAlignment::UpperLeft, TextOverflow::Ellipsis);
  ASSERT_EQ(ellipsis.lineCount, 2);
  // Fatal, because back() on an empty vector is undefined.
  ASSERT_FALSE(ellipsis.glyphs.empty());
  // U+2026 is one glyph, not three dots. The last glyph is recognised by the right edge of its
  // place in the atlas.
  const Glyph& dots = font->Find(0x2026);
  EXPECT_FLOAT_EQ(ellipsis.glyphs.back().uvMax.x, dots.u1) << "the cut line ends in an ellipsis";

  // A line too long for a text that does not wrap is cut at the width, with its ellipsis inside.
  const TextLayoutResult wide = Lay("a very long label that goes on", {100, 20},
                                    TextAlignment::UpperLeft, TextOverflow::Ellipsis, false);
  EXPECT_LE(Rightmost(wide), 100.5f);
  EXPECT_FLOAT_EQ(wide.glyphs.back().uvMax.x, dots.u1);
}

TEST_F(TextLayoutTest, TypingShowsTheFirstCharactersWithoutReflowing) {
  const std::string text = "Mama is hungry and the pups are cold";
  // Centred text shows reflow best: if just the visible part were measured, its lines would slide
  // sideways as characters appear.
  const TextLayoutResult full = Lay(text, {150, 200}, TextAlignment::MiddleCenter);
  // Covers nothing, one letter, a stop just after a space, a stop inside "hungry", and a count
  // beyond the 36 characters of the text.
  for (int visible : {0, 1, 5, 13, 100}) {
    const TextLayoutResult part =
        Lay(text, {150, 200}, TextAlignment::MiddleCenter, TextOverflow::Overflow, true, visible);
    int letters = 0;
    // A space uses up one visible character but yields no glyph: 5 shows "Mama " with 4 glyphs, 13
    // shows "Mama is hungr" with 11.
    for (int i = 0; i < std::min<int>(visible, int(text.size())); ++i)
      letters += text[size_t(i)] != ' ';
    // Fatal, since the loop below indexes both results by the same glyph number.
    ASSERT_EQ(int(part.glyphs.size()), letters) << visible;
    for (size_t g = 0; g < part.glyphs.size(); ++g)
      EXPECT_EQ(part.glyphs[g].min, full.glyphs[g].min);
  }
}

TEST_F(TextLayoutTest, ColourRunsColourTheirCharacters) {
  ui::RichTextResult rich;
  ui::ParseRichText("a<color=#FF0000>bc<color=#00FF00>d</color></color>e", rich);
  TextLayoutInput in;
  in.text = rich.plain;
  in.runs = rich.runs;
  // The half alpha has to survive in the coloured runs, whose tags give red, green and blue but no
  // alpha.
  in.color = Vec4(1, 1, 1, 0.5f);
  in.fontSize = 20;
  in.size = {200, 40};
  TextLayoutResult out;
  layout.Layout(*font, in, out);
  ASSERT_EQ(out.glyphs.size(), 5u);
  const Vec4 white(1, 1, 1, 0.5f), red(1, 0, 0, 0.5f), green(0, 1, 0, 0.5f);
  // The inner tag wins for "d", and "e" returns to the base colour once both are closed.
  const Vec4 expected[5] = {white, red, red, green, white};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(out.glyphs[size_t(i)].color, expected[i]) << i;
}

TEST_F(TextLayoutTest, CaretFollowsTheLastCharacter) {
  // An empty text still has a caret with the height of a line, so an empty input field can show
  // one.
  const TextLayoutResult empty = Lay("", {200, 30});
  EXPECT_FLOAT_EQ(empty.caret.x, 0);
  EXPECT_NEAR(empty.caret.y + empty.caretHeight, 30, 1e-3f);  // the first line, at the top
  const TextLayoutResult typed = Lay("abc", {200, 30});
  const float advances =
      (font->Find('a').advance + font->Find('b').advance + font->Find('c').advance) *
      (20 / font->LineHeight());
  EXPECT_NEAR(typed.caret.x, advances, 1e-3f);
  const TextLayoutResult twoLines = Lay("ab\nc", {200, 60});
  EXPECT_NEAR(twoLines.caret.y, 60 - 2 * 20, 1e-3f);  // the bottom of the second line
}

// The length tells the caller how far to step. A malformed sequence gives U+FFFD and a length of
// 1, so decoding can resume at the next byte: in E2 28 A1 the 28 is no continuation byte and is
// left to be read as "(".
TEST(Utf8Decoding, DecodesCodePointsAndReplacesMalformedBytes) {
  struct Case {
    std::string text;
    uint32_t codePoint;
    size_t length;
  };
  // For C3 A9 the lead byte gives 3 and the next one 0x29, so the result is 3 * 64 + 0x29 = 0xE9.
  for (const Case& c :
       {Case{"A", 'A', 1}, Case{"\xC3\xA9", 0xE9, 2}, Case{"\xE2\x82\xAC", 0x20AC, 3},
        Case{"\xF0\x9F\x90\xBA", 0x1F43A, 4}, Case{"\xC3", 0xFFFD, 1},
        Case{"\xE2\x28\xA1", 0xFFFD, 1}, Case{"\x80", 0xFFFD, 1}}) {
    size_t length = 0;
    EXPECT_EQ(DecodeUtf8(c.text, length), c.codePoint) << c.text;
    EXPECT_EQ(length, c.length) << c.text;
  }
}

}  // namespace
}  // namespace engine::render
