#pragma once
// UTF-8 checks for text that comes from outside (data files, scripts, command lines), so that
// messages quoting it can always be written as JSON.

#include <string>
#include <string_view>

namespace engine::utf8 {

// Well-formed UTF-8: no stray continuation bytes, overlong forms, surrogates or code points
// beyond U+10FFFF.
bool IsValid(std::string_view text);

// The text with every byte that is not part of a well-formed sequence written as "\xNN"
// (a backslash, x and two upper-case hex digits); well-formed text comes back unchanged.
std::string EscapeInvalid(std::string_view text);

}  // namespace engine::utf8
