/*
 * Converts numbers to and from text independently of the locale, and does 64-bit arithmetic that
 * stops at the limits instead of overflowing. Parsing trims ASCII space, drops a plus sign, checks
 * how the number starts and then requires std::from_chars to consume all that remains; anything
 * else gives an empty optional. Formatting writes into a stack buffer and copies out the used
 * part.
 */
#include "platform/math/Numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine::numbers {
namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

bool IsAsciiSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view TrimAsciiSpace(std::string_view text) {
  while (!text.empty() && IsAsciiSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsAsciiSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// from_chars takes '-' but not '+'; drop a leading '+' unless another sign follows it.
std::string_view DropPlusSign(std::string_view text) {
  if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  return text;
}

// The number must start with a digit or a '.' followed by one (after an optional '-'), so
// that from_chars' words ("inf", "nan") and stray signs are refused.
bool StartsLikeDecimal(std::string_view text) {
  if (!text.empty() && text[0] == '-') text.remove_prefix(1);
  if (text.empty()) return false;
  if (IsDigit(text[0])) return true;
  return text.size() > 1 && text[0] == '.' && IsDigit(text[1]);
}

template <class T>
std::optional<T> ParseFloating(std::string_view text) {
  text = DropPlusSign(TrimAsciiSpace(text));
  if (!StartsLikeDecimal(text)) return std::nullopt;
  const char* end = text.data() + text.size();
  T value{};
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  // Trailing characters refuse the whole text, so "1.5x" is not read as 1.5.
  if (ptr != end) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    // Too small to represent is zero (or a denormal); too large is an error.
    long double wide = 0;
    // from_chars reports overflow and underflow with the same error, so a wider type tells them
    // apart. Read as a float, "1e-50" ends as 0, while "1e50" is at least 1 and is refused.
    const auto [widePtr, wideEc] = std::from_chars(text.data(), end, wide);
    if (widePtr != end || wideEc != std::errc() || std::fabs(wide) >= 1.0L) return std::nullopt;
    return static_cast<T>(wide);
  }
  if (ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  return value;
}

template <class T>
std::string FormatFloating(T value) {
  char buffer[64];
  std::to_chars_result result;
  // Whole numbers read better in full than as "1e+06"; shortest round-trip digits either way.
  if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < T(1e15)) {
    // Values below 1e15 need at most 15 digits and a sign, so the buffer suffices; fixed notation
    // for something like 1e300 would not fit.
    result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  } else {
    result = std::to_chars(buffer, buffer + sizeof buffer, value);
  }
  return std::string(buffer, result.ptr);
}

}  // namespace

int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t result = 0;
  // Addition overflows only when both operands have the same sign, so b alone tells the direction.
  if (__builtin_add_overflow(a, b, &result)) return b > 0 ? kMax : kMin;
  return result;
}

int64_t SaturatingSub(int64_t a, int64_t b) {
  int64_t result = 0;
  // Subtracting a negative b can only overflow upwards.
  if (__builtin_sub_overflow(a, b, &result)) return b < 0 ? kMax : kMin;
  return result;
}

int64_t SaturatingMul(int64_t a, int64_t b) {
  int64_t result = 0;
  // Equal signs mean the true product is positive: kMin times -1 gives kMax.
  if (__builtin_mul_overflow(a, b, &result)) return (a < 0) == (b < 0) ? kMax : kMin;
  return result;
}

std::optional<int64_t> ParseInt64(std::string_view text) {
  text = DropPlusSign(TrimAsciiSpace(text));
  const std::string_view digits = !text.empty() && text[0] == '-' ? text.substr(1) : text;
  if (digits.empty() || !IsDigit(digits[0])) return std::nullopt;
  const char* end = text.data() + text.size();
  int64_t value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
  // Out-of-range integers are refused here, not saturated as in the arithmetic above.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<double> ParseDouble(std::string_view text) {
  return ParseFloating<double>(text);
}
std::optional<float> ParseFloat(std::string_view text) {
  return ParseFloating<float>(text);
}

std::string FormatFloat(float value) {
  return FormatFloating(value);
}
std::string FormatDouble(double value) {
  return FormatFloating(value);
}

std::string FormatInt64(int64_t value) {
  // The longest value, the minimum, takes 20 characters. to_chars writes no terminator, so the
  // string is built from the end pointer.
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace engine::numbers
