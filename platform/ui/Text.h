#pragma once
// A UI label. With richText on, <color=...> tags colour parts of it and are not characters
// themselves (see RichText.h); with it off every character of `text` shows as written.
// maxVisibleCharacters shows only the first characters (typing effects). Word wrapping and
// overflow are kept for the renderer, which lays the glyphs out.

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"

namespace engine::ui {

enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
enum class TextOverflow { Overflow, Truncate, Ellipsis };

class Text final : public Graphic {
 public:
  template <class V>
  void Fields(V& v) {
    GraphicFields(v);
    v("text", text);
    v("fontSize", fontSize);
    v("alignment", alignment);
    v("bold", bold);
    v("richText", richText);
    v("maxVisibleCharacters", maxVisibleCharacters);
    v("wordWrap", wordWrap);
    v("overflow", overflow);
  }

  std::string text;     // UTF-8
  float fontSize = 14;  // canvas units per line
  TextAlignment alignment = TextAlignment::UpperLeft;
  bool bold = false;
  bool richText = true;
  int maxVisibleCharacters = 99999;
  bool wordWrap = true;
  TextOverflow overflow = TextOverflow::Overflow;

  // Reuses the label's storage, so a changing counter or clock allocates nothing once warm.
  void SetText(std::string_view value) { text.assign(value.data(), value.size()); }
  // Room for texts up to `bytes` long, in the label and in what reading it keeps, so a label
  // that switches between known lines allocates nothing the first time the longest one shows.
  void Reserve(size_t bytes);
  int CharacterCount() const;              // characters of the displayed text, tags excluded
  int VisibleCharacterCount() const;       // min(CharacterCount, maxVisibleCharacters), at least 0
  const std::string& DisplayText() const;  // `text` without its tags
  const std::vector<ColorRun>& ColorRuns() const;  // coloured spans of DisplayText

 private:
  // Parsed lazily whenever `text` or `richText` changed since the last read; nothing is parsed
  // on frames where the text stays the same.
  void Refresh() const;
  mutable std::string parsedSource;
  mutable bool parsedRich = true;
  mutable bool parsed = false;
  mutable RichTextResult result;
};

}  // namespace engine::ui

ENGINE_ENUM_NAMES(engine::ui::TextAlignment, {"UpperLeft", 0}, {"UpperCenter", 1},
                  {"UpperRight", 2}, {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
                  {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8});
ENGINE_ENUM_NAMES(engine::ui::TextOverflow, {"Overflow", 0}, {"Truncate", 1}, {"Ellipsis", 2});
