// Rich text: colour tags, the tag-free character count, visible characters.

#include <gtest/gtest.h>

#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"
#include "tests/platform/ui/UITestScene.h"

namespace uitest {
namespace {

// Checks how text with colour tags turns into displayed characters, colour runs and counts, and
// how the UTF-8 helpers measure strings. The Text objects stand alone, without a scene or canvas,
// and are changed through their public fields as well as through SetText, so derived values must
// follow either way.
TEST(UIText, CharacterCountLeavesOutColourTags) {
  // Counts are code points: the last row is 11 bytes but 7 characters. A stray closing tag is
  // dropped, while an opening tag that is malformed or cut short stays as text. Hence the bad
  // colour row keeps 15 characters of tag plus the x, 16 in all.
  struct Case {
    const char* source;
    bool rich;
    const char* plain;
    int count;
  } cases[] = {
      {"Chop the tree", true, "Chop the tree", 13},
      {"<color=#FF0000>Tap</color> here", true, "Tap here", 8},
      {"<color=#FF0000>Tap</color> here", false, "<color=#FF0000>Tap</color> here", 31},
      {"<color=\"#00FF0080\">a<color=#112233>b</color>c</color>", true, "abc", 3},
      {"<color=#FF0000></color>", true, "", 0},
      {"<color=#FF0000>open", true, "open", 4},
      {"close</color> only", true, "close only", 10},
      {"<b>bold</b>", true, "<b>bold</b>", 11},                    // only colour is markup
      {"<color=#GG0000>x</color>", true, "<color=#GG0000>x", 16},  // a bad colour is text
      {"a < b", true, "a < b", 5},
      {"<color=#FF0000", true, "<color=#FF0000", 14},
      {"w\xC3\xB6lfe \xF0\x9F\x90\xBA", true, "w\xC3\xB6lfe \xF0\x9F\x90\xBA", 7},
  };
  for (const Case& c : cases) {
    Text text;
    text.richText = c.rich;
    text.text = c.source;
    EXPECT_EQ(text.DisplayText(), c.plain) << c.source;
    EXPECT_EQ(text.CharacterCount(), c.count) << c.source;
  }
}

TEST(UIText, ColourRunsCoverTheTaggedCharacters) {
  Text text;
  text.text = "<color=#FF0000>Chop</color> a <color=#00FF00>tree<color=#0000FF>!</color>?</color>";
  const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
  EXPECT_EQ(text.DisplayText(), "Chop a tree!?");
  // Runs are half-open ranges of displayed characters. Untagged " a ", 4 to 7, has no run, and
  // closing the blue tag returns to green, so the question mark gets a second green run.
  EXPECT_EQ(text.ColorRuns(),
            (std::vector<ColorRun>{{0, 4, red}, {7, 11, green}, {11, 12, blue}, {12, 13, green}}));
}

TEST(UIText, VisibleCharactersAndChangesReadBackAtOnce) {
  Text text;
  text.text = "<color=#FF0000>Hi</color> pup";
  // The limit is clamped between zero and the six characters of "Hi pup".
  text.maxVisibleCharacters = 3;
  EXPECT_EQ(text.VisibleCharacterCount(), 3);
  text.maxVisibleCharacters = -2;
  EXPECT_EQ(text.VisibleCharacterCount(), 0);
  text.maxVisibleCharacters = 99999;
  EXPECT_EQ(text.VisibleCharacterCount(), 6);
  text.SetText("Hello");
  EXPECT_EQ(text.CharacterCount(), 5);
  // Written directly to the field, without SetText, yet the next count must see it.
  text.text = "<color=#FF0000>x</color>";
  EXPECT_EQ(text.CharacterCount(), 1);
  text.richText = false;
  // The tags now count as text: 15 + 1 + 8 = 24.
  EXPECT_EQ(text.CharacterCount(), 24);
}

TEST(UIText, Utf8Measures) {
  EXPECT_EQ(utf8::CodePointCount("\xF0\x9F\x90\xBA"), 1u);
  // One unit for the letter and a surrogate pair for the wolf face.
  EXPECT_EQ(utf8::Utf16Length("a\xF0\x9F\x90\xBA"), 3u);
  EXPECT_EQ(utf8::CodePointCount("\xFF\xC3"), 2u);  // malformed bytes count one each
  EXPECT_EQ(utf8::LastCodePointSize("ab\xC3\xA9"), 2u);
  // A lone continuation byte is taken by itself and does not swallow the letter before it.
  EXPECT_EQ(utf8::LastCodePointSize("a\x80"), 1u);
}

}  // namespace
}  // namespace uitest
