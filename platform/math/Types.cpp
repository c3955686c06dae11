/*
 * Blends colours and converts them to and from hex text, with HexDigit decoding each digit for
 * FromHex and ToByte rounding each channel for ToHexRGB.
 */
#include "platform/math/Types.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// NaN counts as 0, so a broken colour still yields six valid digits.
int ToByte(float channel) {
  if (!(channel > 0.0f)) return 0;
  if (channel >= 1.0f) return 255;
  // Rounds to nearest, so 0.5 becomes 127.5 and then 128, written as "80".
  return static_cast<int>(std::lround(channel * 255.0f));
}

}  // namespace

Color Color::Lerp(const Color& from, const Color& to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return from + (to - from) * t;
}

std::optional<Color> Color::FromHex(std::string_view text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  float channels[4] = {0, 0, 0, 1};
  // Seven characters give three passes and leave alpha at its default of 1; nine give a fourth
  // pass that overwrites it.
  for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    const int high = HexDigit(text[1 + i * 2]);
    const int low = HexDigit(text[2 + i * 2]);
    if (high < 0 || low < 0) return std::nullopt;
    // "80" gives 8 * 16 + 0 = 128, stored as 128 / 255, about 0.502.
    channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string Color::ToHexRGB() const {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex(6, '0');
  const int bytes[3] = {ToByte(r), ToByte(g), ToByte(b)};
  for (int i = 0; i < 3; ++i) {
    hex[i * 2] = kDigits[bytes[i] >> 4];
    hex[i * 2 + 1] = kDigits[bytes[i] & 0xF];
  }
  return hex;
}

}  // namespace engine
