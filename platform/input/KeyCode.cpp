/*
 * Translates between key codes and their names through one constant table. The leading entries sit
 * at the index equal to their code, which a compile-time check enforces, so going from code to
 * name is a plain array access. Going from name to code scans the whole table, aliases included,
 * without regard to case. The same table is handed out as a span for data fields that hold a key.
 */
#include "platform/input/KeyCode.h"

#include <cctype>

namespace engine {
namespace {

// clang-format off
#define KEY(name) EnumName{#name, int(KeyCode::name)}
// Canonical names first, in enum order, so the writer (first match by value) uses them; the
// aliases after them are accepted when reading.
constexpr EnumName kNames[] = {
    KEY(None), KEY(A), KEY(B), KEY(C), KEY(D), KEY(E), KEY(F), KEY(G), KEY(H), KEY(I), KEY(J),
    KEY(K), KEY(L), KEY(M), KEY(N), KEY(O), KEY(P), KEY(Q), KEY(R), KEY(S), KEY(T), KEY(U),
    KEY(V), KEY(W), KEY(X), KEY(Y), KEY(Z), KEY(Alpha0), KEY(Alpha1), KEY(Alpha2), KEY(Alpha3),
    KEY(Alpha4), KEY(Alpha5), KEY(Alpha6), KEY(Alpha7), KEY(Alpha8), KEY(Alpha9), KEY(Space),
    KEY(Return), KEY(Escape), KEY(Tab), KEY(Backspace), KEY(Delete), KEY(Insert), KEY(Home),
    KEY(End), KEY(PageUp), KEY(PageDown), KEY(LeftShift), KEY(RightShift), KEY(LeftControl),
    KEY(RightControl), KEY(LeftAlt), KEY(RightAlt), KEY(UpArrow), KEY(DownArrow),
    KEY(LeftArrow), KEY(RightArrow), KEY(F1), KEY(F2), KEY(F3), KEY(F4), KEY(F5), KEY(F6),
    KEY(F7), KEY(F8), KEY(F9), KEY(F10), KEY(F11), KEY(F12), KEY(Minus), KEY(Equals),
    KEY(LeftBracket), KEY(RightBracket), KEY(Semicolon), KEY(Quote), KEY(BackQuote),
    KEY(Comma), KEY(Period), KEY(Slash), KEY(Backslash),
    // aliases
    {"0", int(KeyCode::Alpha0)}, {"1", int(KeyCode::Alpha1)}, {"2", int(KeyCode::Alpha2)},
    {"3", int(KeyCode::Alpha3)}, {"4", int(KeyCode::Alpha4)}, {"5", int(KeyCode::Alpha5)},
    {"6", int(KeyCode::Alpha6)}, {"7", int(KeyCode::Alpha7)}, {"8", int(KeyCode::Alpha8)},
    {"9", int(KeyCode::Alpha9)}, {"Enter", int(KeyCode::Return)},
    {"Esc", int(KeyCode::Escape)}, {"Shift", int(KeyCode::LeftShift)},
    {"Ctrl", int(KeyCode::LeftControl)}, {"Control", int(KeyCode::LeftControl)},
    {"LeftCtrl", int(KeyCode::LeftControl)}, {"RightCtrl", int(KeyCode::RightControl)},
    {"Alt", int(KeyCode::LeftAlt)}, {"Up", int(KeyCode::UpArrow)},
    {"Down", int(KeyCode::DownArrow)}, {"Left", int(KeyCode::LeftArrow)},
    {"Right", int(KeyCode::RightArrow)},
};
#undef KEY
// clang-format on

constexpr bool CanonicalNamesInEnumOrder() {
  for (int i = 0; i < kKeyCodeCount; ++i)
    if (kNames[i].value != i) return false;
  return true;
}
// A key added before Count without its table row breaks the build: the first alias, "0" with the
// value of Alpha0, would slide into the new key's index and fail the comparison.
static_assert(CanonicalNamesInEnumOrder(), "KeyCodeName indexes the table by key code");

// Compares byte by byte; the size check keeps b[i] in range. The casts matter because std::tolower
// is undefined for negative char values other than EOF.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

// The upper bound matters even though the table is longer: indexes from kKeyCodeCount on hold
// aliases, so Count must not reach them.
const char* KeyCodeName(KeyCode key) {
  const int index = int(key);
  return index >= 0 && index < kKeyCodeCount ? kNames[index].name : "None";
}

// "none" is a known name and gives KeyCode::None, so callers must tell that result from the empty
// one for an unknown name.
std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  for (const EnumName& entry : kNames)
    if (SameIgnoringCase(entry.name, name)) return KeyCode(entry.value);
  return std::nullopt;
}

}  // namespace engine

// The span covers the aliases too, so one value can occur several times; a search by value must
// stop at the first match to get the canonical name.
std::span<const engine::EnumName> engine::EnumNames<engine::KeyCode>::Get() {
  return engine::kNames;
}
