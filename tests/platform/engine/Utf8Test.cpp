#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/Utf8.h"

namespace {

TEST(Utf8, InvalidBytesAreEscapedAndTheResultIsAlwaysAJsonString) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9D\x84\x9E", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9D\x84\x9E"},
      {"\xFF", "\\xFF"},
      {"a\x80"
       "b",
       "a\\x80b"},                                   // a continuation byte on its own
      {"\xC0\xAF", "\\xC0\\xAF"},                    // overlong '/'
      {"\xE0\x80\xAF", "\\xE0\\x80\\xAF"},           // overlong, three bytes
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},           // a surrogate
      {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // beyond U+10FFFF
      {"\xE2\x82", "\\xE2\\x82"},                    // cut short at the end
      {"\xE2\x82"
       "x",
       "\\xE2\\x82x"},  // cut short before more text
  };
  for (const auto& [text, escaped] : cases) {
    EXPECT_EQ(engine::utf8::IsValid(text), text == escaped) << escaped;
    EXPECT_EQ(engine::utf8::EscapeInvalid(text), escaped);
    EXPECT_NO_THROW(nlohmann::json(engine::utf8::EscapeInvalid(text)).dump()) << escaped;
  }
}

}  // namespace
