/*
 * Steps through UTF-8 text one character at a time, with every count and cut resting on
 * CodePointSize. That function returns at least 1 for non-empty text, which is what makes the
 * loops here advance and end.
 */
#include "platform/ui/Utf8.h"

namespace engine::ui::utf8 {
namespace {
bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}
}  // namespace

size_t CodePointSize(std::string_view text) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  size_t size = 1;
  // Bytes 80 to C1 and F5 to FF cannot lead a sequence, so they keep size 1.
  if (lead >= 0xF0 && lead <= 0xF4)
    size = 4;
  else if (lead >= 0xE0)
    size = lead <= 0xEF ? 3 : 1;
  else if (lead >= 0xC2)
    size = 2;
  // A sequence cut off by the end of the text is taken byte by byte: E2 82 alone counts as two
  // characters.
  if (size > text.size()) return 1;
  for (size_t i = 1; i < size; ++i)
    if (!IsContinuation(static_cast<unsigned char>(text[i]))) return 1;
  return size;
}

size_t CodePointCount(std::string_view text) {
  size_t count = 0;
  while (!text.empty()) {
    text.remove_prefix(CodePointSize(text));
    ++count;
  }
  return count;
}

size_t Utf16Length(std::string_view text) {
  size_t units = 0;
  while (!text.empty()) {
    const size_t size = CodePointSize(text);
    units += size == 4 ? 2 : 1;
    text.remove_prefix(size);
  }
  return units;
}

std::string_view PrefixWithinUtf16(std::string_view text, size_t maxUnits) {
  size_t bytes = 0;
  size_t units = 0;
  while (bytes < text.size()) {
    const size_t size = CodePointSize(text.substr(bytes));
    const size_t cost = size == 4 ? 2 : 1;
    // With maxUnits 2, "a" and an emoji would cost 1 + 2, so only "a" is kept.
    if (units + cost > maxUnits) break;
    units += cost;
    bytes += size;
  }
  return text.substr(0, bytes);
}

size_t LastCodePointSize(std::string_view text) {
  if (text.empty()) return 0;
  // Step back over at most three continuation bytes, then check that they form one code point.
  size_t start = text.size() - 1;
  while (start > 0 && text.size() - start < 4 &&
         IsContinuation(static_cast<unsigned char>(text[start])))
    --start;
  const size_t size = CodePointSize(text.substr(start));
  // If the sequence found does not end exactly at the end of the text, the last byte is a stray:
  // for "a" followed by 80, start is 0 and size 1, so the answer is 1.
  return start + size == text.size() ? size : 1;
}

}  // namespace engine::ui::utf8
