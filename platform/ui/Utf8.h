#pragma once
// UTF-8 text measured the ways the UI needs: characters (code points) for display and typing,
// UTF-16 code units for character limits. A malformed byte counts as one character.

#include <cstddef>
#include <string_view>

namespace engine::ui::utf8 {

// Byte length of the code point that starts at text[0] (1 for a malformed byte, 0 when empty).
size_t CodePointSize(std::string_view text);
size_t CodePointCount(std::string_view text);
size_t Utf16Length(std::string_view text);  // code points above U+FFFF count twice
// The longest prefix of at most maxUnits UTF-16 units that does not split a code point.
std::string_view PrefixWithinUtf16(std::string_view text, size_t maxUnits);
// Byte length of the last code point (0 when empty).
size_t LastCodePointSize(std::string_view text);

}  // namespace engine::ui::utf8
