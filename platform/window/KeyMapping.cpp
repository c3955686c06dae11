/*
 * Translates the number of a physical key into the engine's key code, by offset for runs of
 * neighbouring keys and by a switch for the others. The result depends on the argument alone, so
 * the function can be called at any time.
 */
#include "platform/window/KeyMapping.h"

#include <SDL2/SDL_scancode.h>

namespace engine::window {

KeyCode KeyCodeFromScancode(int code) {
  const auto s = SDL_Scancode(code);
  // This needs the letters to be consecutive in both enums: D is 3 past A in SDL and must be 3
  // past KeyCode::A.
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
    return KeyCode(int(KeyCode::A) + (s - SDL_SCANCODE_A));
  // SDL counts 1..9 then 0; the engine counts 0..9.
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
    return KeyCode(int(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
  // F13 and above are outside this range and end up as None.
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
    return KeyCode(int(KeyCode::F1) + (s - SDL_SCANCODE_F1));
  switch (s) {
    // Zero follows 9 in SDL, so the offset used above would be 9 and land past Alpha9.
    case SDL_SCANCODE_0:
      return KeyCode::Alpha0;
    case SDL_SCANCODE_SPACE:
      return KeyCode::Space;
    // Both Enter keys become one code, so WindowEvents tracks them as a single key: with both
    // held, the first release ends it.
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE:
      return KeyCode::Escape;
    case SDL_SCANCODE_TAB:
      return KeyCode::Tab;
    case SDL_SCANCODE_BACKSPACE:
      return KeyCode::Backspace;
    case SDL_SCANCODE_DELETE:
      return KeyCode::Delete;
    case SDL_SCANCODE_INSERT:
      return KeyCode::Insert;
    case SDL_SCANCODE_HOME:
      return KeyCode::Home;
    case SDL_SCANCODE_END:
      return KeyCode::End;
    case SDL_SCANCODE_PAGEUP:
      return KeyCode::PageUp;
    case SDL_SCANCODE_PAGEDOWN:
      return KeyCode::PageDown;
    case SDL_SCANCODE_LSHIFT:
      return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL:
      return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL:
      return KeyCode::RightControl;
    case SDL_SCANCODE_LALT:
      return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT:
      return KeyCode::RightAlt;
    case SDL_SCANCODE_UP:
      return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN:
      return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT:
      return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT:
      return KeyCode::RightArrow;
    // SDL names these keys after the US layout. The key right of L gives Semicolon even where the
    // keyboard prints another character on it; typed text comes separately, through SDL_TEXTINPUT.
    case SDL_SCANCODE_MINUS:
      return KeyCode::Minus;
    case SDL_SCANCODE_EQUALS:
      return KeyCode::Equals;
    case SDL_SCANCODE_LEFTBRACKET:
      return KeyCode::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET:
      return KeyCode::RightBracket;
    case SDL_SCANCODE_SEMICOLON:
      return KeyCode::Semicolon;
    case SDL_SCANCODE_APOSTROPHE:
      return KeyCode::Quote;
    case SDL_SCANCODE_GRAVE:
      return KeyCode::BackQuote;
    case SDL_SCANCODE_COMMA:
      return KeyCode::Comma;
    case SDL_SCANCODE_PERIOD:
      return KeyCode::Period;
    case SDL_SCANCODE_SLASH:
      return KeyCode::Slash;
    case SDL_SCANCODE_BACKSLASH:
      return KeyCode::Backslash;
    // WindowEvents drops a key that maps to None, so a key missing from this switch never reaches
    // the game.
    default:
      return KeyCode::None;
  }
}

}  // namespace engine::window
