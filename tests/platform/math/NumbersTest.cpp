/*
 * Pins down the saturating integer arithmetic and the conversions between text and integers,
 * floats and doubles. Tables of inputs with their expected results drive the arithmetic and most
 * of the parsing checks, where an empty optional stands for refused text. The round-trip test
 * feeds formatted text back through the parsers, so the two directions check each other. The
 * locale test changes state that belongs to the whole process and has to put it back before it
 * ends.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cstring>
#include <limits>
#include <string>

#include "platform/math/Numbers.h"

namespace engine::numbers {
namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

TEST(SaturatingTest, ClampsAtTheLimits) {
  struct Case {
    int64_t a, b, sum, difference, product;
  };
  // In the row of kMin and -1 the true product is 2^63, one more than kMax, so it clamps;
  // subtracting kMin from 0 meets the same limit. In the last row just the product leaves the
  // range: -3 times 4e18 is -1.2e19, while kMin is about -9.22e18.
  const Case cases[] = {
      {2, 3, 5, -1, 6},
      {kMax, 1, kMax, kMax - 1, kMax},
      {kMin, -1, kMin, kMin + 1, kMax},
      {kMax, kMax, kMax, 0, kMax},
      {kMin, kMin, kMin, 0, kMax},
      {kMin, kMax, -1, kMin, kMin},
      {kMax, -kMax, 0, kMax, kMin},
      {0, kMin, kMin, kMax, 0},
      {-3, 4000000000000000000, 3999999999999999997, -4000000000000000003, kMin},
  };
  for (const Case& c : cases) {
    // Three expectations share each row, so the trace names the operands when one of them fails.
    SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
    EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum);
    EXPECT_EQ(SaturatingSub(c.a, c.b), c.difference);
    EXPECT_EQ(SaturatingMul(c.a, c.b), c.product);
  }
}

TEST(ParseInt64Test, AcceptsSignsAndSurroundingSpaceOnly) {
  struct Case {
    const char* text;
    std::optional<int64_t> value;
  };
  // Overflow is refused here, not clamped as in the arithmetic: 9223372036854775807 is read, and
  // one more gives no value. A single sign is allowed and must touch the digits. The \xA0 literal
  // is split in two because a hex escape would otherwise take the following 1 as another of its
  // digits.
  const Case cases[] = {
      {"0", 0},
      {" -42 ", -42},
      {"+7", 7},
      {"\t\n12\r\n", 12},
      {"007", 7},
      {"9223372036854775807", kMax},
      {"-9223372036854775808", kMin},
      {"9223372036854775808", std::nullopt},
      {"-9223372036854775809", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"12a", std::nullopt},
      {"a12", std::nullopt},
      {"1 2", std::nullopt},
      {"1.0", std::nullopt},
      {"1e3", std::nullopt},
      {"0x10", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"+-1", std::nullopt},
      {"-+1", std::nullopt},
      {"--1", std::nullopt},
      {"- 1", std::nullopt},
      {"\xA0"
       "1",
       std::nullopt},  // only ASCII white space counts
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseInt64(c.text), c.value) << '"' << c.text << '"';
  }
  // The explicit length carries the text past its embedded zero byte; built from the bare pointer,
  // the view would end after "12" and parse. The literal is split so that the 3 does not become
  // part of the octal escape.
  EXPECT_EQ(ParseInt64(std::string_view("12\0"
                                        "3",
                                        4)),
            std::nullopt);
}

TEST(ParseDoubleTest, ReadsDecimalAndScientificAndRefusesTheRest) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  // Digits may be missing on one side of the point but not on both. The two ends of the range
  // differ: 1e400 is above DBL_MAX, about 1.8e308, and is refused, while a value too small to
  // represent is accepted.
  const Case cases[] = {
      {"1.5", 1.5},
      {" -2e3 ", -2000.0},
      {"+0.25", 0.25},
      {".5", 0.5},
      {"5.", 5.0},
      {"-.5", -0.5},
      {"1E2", 100.0},
      {"1e-400", 0.0},  // underflow reads as zero
      {"1e400", std::nullopt},
      {"1,5", std::nullopt},
      {"1.5x", std::nullopt},
      {"inf", std::nullopt},
      {"-infinity", std::nullopt},
      {"nan", std::nullopt},
      {"0x1p3", std::nullopt},
      {"", std::nullopt},
      {".", std::nullopt},
      {"e5", std::nullopt},
      {"+-1", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseDouble(c.text), c.value) << '"' << c.text << '"';
  }
  // The smallest subnormal has to come back as itself, so reading underflow as zero must not
  // swallow subnormals.
  EXPECT_EQ(ParseDouble("4.9406564584124654e-324"), std::numeric_limits<double>::denorm_min());
}

// Limits are those of float even where a double could hold the value: 3.5e38 is refused because
// FLT_MAX is about 3.4028235e38. At the low end 1e-45 rounds to the smallest subnormal, about
// 1.4e-45, and 1e-50 rounds to zero.
TEST(ParseFloatTest, RangeIsTheFloatRange) {
  EXPECT_EQ(ParseFloat("0.1"), 0.1f);
  EXPECT_EQ(ParseFloat("3.4028235e38"), FLT_MAX);
  EXPECT_EQ(ParseFloat("3.5e38"), std::nullopt);
  EXPECT_EQ(ParseFloat("1e-50"), 0.0f);
  EXPECT_EQ(ParseFloat("1e-45"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(ParseFloat(" 2 "), 2.0f);
}

TEST(FormatTest, WritesShortRoundTrippingText) {
  EXPECT_EQ(FormatFloat(2.0f), "2");
  EXPECT_EQ(FormatFloat(0.5f), "0.5");
  // The stored float is about 0.10000000149, but "0.1" already reads back to the same float, so no
  // further digits are written.
  EXPECT_EQ(FormatFloat(0.1f), "0.1");
  EXPECT_EQ(FormatFloat(-0.125f), "-0.125");
  EXPECT_EQ(FormatFloat(1000000.0f), "1000000");
  EXPECT_EQ(FormatFloat(1e30f), "1e+30");
  EXPECT_EQ(FormatFloat(0.0f), "0");
  EXPECT_EQ(FormatDouble(0.1), "0.1");
  EXPECT_EQ(FormatDouble(123456789012.0), "123456789012");
  EXPECT_EQ(FormatInt64(kMin), "-9223372036854775808");
  EXPECT_EQ(FormatInt64(kMax), "9223372036854775807");
  EXPECT_EQ(FormatInt64(0), "0");
}

TEST(FormatTest, FloatsAndDoublesRoundTripExactly) {
  for (float value :
       {0.1f, 1.0f / 3.0f, 3.14159265f, -2.5e-7f, 16777216.0f, 123456789.0f, 1e15f, 7e22f, FLT_MAX,
        FLT_MIN, std::numeric_limits<float>::denorm_min(), -0.0f, 0.30000001f}) {
    const std::string text = FormatFloat(value);
    const auto parsed = ParseFloat(text);
    ASSERT_TRUE(parsed.has_value()) << text;
    // Bytes are compared because -0.0f equals 0.0f under ==, which would hide a lost sign.
    EXPECT_EQ(std::memcmp(&*parsed, &value, sizeof value), 0) << text;
  }
  for (double value : {0.1, 1.0 / 3.0, 2.718281828459045, -1e-300, 9007199254740993.0, DBL_MAX,
                       DBL_MIN, std::numeric_limits<double>::denorm_min(), 0.1 + 0.2}) {
    const std::string text = FormatDouble(value);
    const auto parsed = ParseDouble(text);
    ASSERT_TRUE(parsed.has_value()) << text;
    EXPECT_EQ(*parsed, value) << text;
  }
  for (int64_t value : {kMin, kMax, int64_t{-1}, int64_t{42}}) {
    EXPECT_EQ(ParseInt64(FormatInt64(value)), value);
  }
}

TEST(FormatTest, IgnoresTheProcessLocale) {
  const char* commaLocale = nullptr;
  // Locale names and the installed set differ between systems, so the first one that can be set is
  // used.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE",
                           "fr_FR", "ru_RU.UTF-8", "nl_NL.UTF-8"}) {
    if (std::setlocale(LC_ALL, name) != nullptr) {
      commaLocale = name;
      break;
    }
  }
  // A locale that could be set may still use a point, hence the look at the active separator. The
  // reset comes before the skip because GTEST_SKIP leaves the test at once.
  if (commaLocale == nullptr || std::strcmp(std::localeconv()->decimal_point, ",") != 0) {
    std::setlocale(LC_ALL, "C");
    GTEST_SKIP() << "no locale with a decimal comma is installed";
  }
  // The conversions run under the comma locale and their results are kept, so the C locale is back
  // before any expectation reports.
  const std::string formatted = FormatFloat(1.5f);
  const auto parsed = ParseDouble("2.25");
  const auto refused = ParseDouble("2,25");
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(formatted, "1.5");
  EXPECT_EQ(parsed, 2.25);
  EXPECT_EQ(refused, std::nullopt);
}

}  // namespace
}  // namespace engine::numbers
