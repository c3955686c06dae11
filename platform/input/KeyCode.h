#pragma once
// Keyboard keys by code, and their names for scripts and data ("W", "Space", "Escape",
// "LeftShift", "Alpha1", "F9"). Data and scripts may also use a few aliases ("Enter", "Ctrl",
// "1", ...); names are matched without regard to case by KeyCodeFromName.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/engine/Fields.h"

namespace engine {

// clang-format off
enum class KeyCode : uint8_t {
  None,  // no key: a key field set to None switches its key off
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Minus, Equals, LeftBracket, RightBracket, Semicolon, Quote, BackQuote, Comma, Period, Slash,
  Backslash,
  Count  // not a key
};
// clang-format on

inline constexpr int kKeyCodeCount = int(KeyCode::Count);

// The canonical name ("LeftShift"); "None" for None and anything out of range.
const char* KeyCodeName(KeyCode key);
// Canonical names and aliases, any case; nothing for an unknown name.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

}  // namespace engine

// Key fields in data are written by name.
template <>
struct engine::EnumNames<engine::KeyCode> {
  static std::span<const engine::EnumName> Get();
};
