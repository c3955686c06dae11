/*
 * Scans the markup once from left to right, copying code points to the plain text and turning
 * colour tags into runs. A stack of open colours gives the nesting: an opening tag pushes its
 * colour and starts a run, a closing tag pops it and resumes the colour beneath. A run still in
 * progress has SIZE_MAX as its end until the next colour change or the end of the text fills it
 * in.
 */
#include "platform/ui/RichText.h"

#include <optional>

#include "platform/ui/Utf8.h"

namespace engine::ui {
namespace {

// `prefix` has to be lower case, since only `text` is folded, and only its ASCII letters.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// `tag` is the text between '<' and '>'.
std::optional<Color> OpeningColor(std::string_view tag) {
  if (!StartsWithNoCase(tag, "color=")) return std::nullopt;
  std::string_view value = tag.substr(6);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return Color::FromHex(value);
}

}  // namespace

void ParseRichText(std::string_view source, RichTextResult& out) {
  // "<color=#FF0000>ab<color=#00FF00>c</color>d</color>" gives "abcd" with red [0,2), green [2,3)
  // and red [3,4).
  out.plain.clear();
  out.runs.clear();
  out.characterCount = 0;
  std::vector<Color> open;  // only parsed when a text changes, so a local stack is fine

  auto setColor = [&](std::optional<Color> color) {
    // Close the running span at the current character, open the next one there.
    if (!out.runs.empty() && out.runs.back().end == SIZE_MAX) {
      out.runs.back().end = out.characterCount;
      // Drops a run without characters, as when two opening tags stand side by side.
      if (out.runs.back().begin == out.runs.back().end) out.runs.pop_back();
    }
    if (color) out.runs.push_back({out.characterCount, SIZE_MAX, *color});
  };

  size_t i = 0;
  while (i < source.size()) {
    if (source[i] == '<') {
      const size_t close = source.find('>', i + 1);
      if (close != std::string_view::npos) {
        const std::string_view tag = source.substr(i + 1, close - i - 1);
        if (auto color = OpeningColor(tag)) {
          open.push_back(*color);
          setColor(*color);
          i = close + 1;
          continue;
        }
        if (StartsWithNoCase(tag, "/color") && tag.size() == 6) {
          if (!open.empty()) {
            open.pop_back();
            setColor(open.empty() ? std::nullopt : std::optional<Color>(open.back()));
          }
          i = close + 1;
          continue;
        }
      }
    }
    const size_t size = utf8::CodePointSize(source.substr(i));
    out.plain.append(source.substr(i, size));
    ++out.characterCount;
    i += size;
  }
  // Closes a run whose tag was left open.
  setColor(std::nullopt);
}

}  // namespace engine::ui
