#pragma once
// The rich-text markup of UI texts: <color=#RRGGBB> or <color=#RRGGBBAA> (quotes allowed)
// up to </color>; colour tags nest. Every other '<' is plain text, and so is a tag that does not
// parse. A </color> without an open tag is dropped.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Types.h"

namespace engine::ui {

// Characters [begin, end) of the tag-free text drawn in `color` (indices in code points).
struct ColorRun {
  size_t begin = 0;
  size_t end = 0;
  Color color;
  bool operator==(const ColorRun&) const = default;
};

struct RichTextResult {
  std::string plain;           // the text without its tags
  std::vector<ColorRun> runs;  // coloured spans in order; the rest uses the text's own colour
  size_t characterCount = 0;   // code points of `plain`
};

// Reuses `out`'s storage.
void ParseRichText(std::string_view source, RichTextResult& out);

}  // namespace engine::ui
