#pragma once
// Integer arithmetic that saturates instead of wrapping, and number <-> text conversions that
// ignore the process locale (always '.' as decimal point, no grouping).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::numbers {

// Results clamp to INT64_MIN / INT64_MAX instead of overflowing.
int64_t SaturatingAdd(int64_t a, int64_t b);
int64_t SaturatingSub(int64_t a, int64_t b);
int64_t SaturatingMul(int64_t a, int64_t b);

// Decimal integer with optional '+' or '-', surrounded by optional ASCII white space.
// Nothing for empty text, any other character, or a value outside int64.
std::optional<int64_t> ParseInt64(std::string_view text);
// Decimal or scientific ("1.5", "-2e3", ".5"), optional sign and surrounding ASCII white space.
// Nothing for junk, for values out of range, and for "inf"/"nan": data never means those.
std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

// Shortest text that parses back to the same value: "2", "0.5", "-0.125", "1e+30".
// Integral values below 1e15 are written in full ("1000000"), never with an exponent.
std::string FormatFloat(float value);
std::string FormatDouble(double value);
std::string FormatInt64(int64_t value);

}  // namespace engine::numbers
