/*
 * Caches the parsed form of a label. The readers call Refresh first, which compares the text and
 * the richText flag with the copies taken at the last parse and rebuilds the result only when one
 * differs.
 */
#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/engine/TypeRegistry.h"
#include "platform/ui/Utf8.h"

namespace engine::ui {

void Text::Refresh() const {
  if (parsed && parsedRich == richText && parsedSource == text) return;
  parsed = true;
  parsedRich = richText;
  parsedSource = text;
  if (richText) {
    ParseRichText(text, result);
  } else {
    result.plain = text;
    result.runs.clear();
    result.characterCount = utf8::CodePointCount(text);
  }
}

void Text::Reserve(size_t bytes) {
  text.reserve(bytes);
  parsedSource.reserve(bytes);
  result.plain.reserve(bytes);
}

int Text::CharacterCount() const {
  Refresh();
  return int(result.characterCount);
}

int Text::VisibleCharacterCount() const {
  return std::clamp(maxVisibleCharacters, 0, CharacterCount());
}

const std::string& Text::DisplayText() const {
  Refresh();
  // The reference leads into the cache, so a read after a text change alters what it shows.
  return result.plain;
}

const std::vector<ColorRun>& Text::ColorRuns() const {
  Refresh();
  return result.runs;
}

}  // namespace engine::ui

ENGINE_REGISTER_COMPONENT(engine::ui::Text);
