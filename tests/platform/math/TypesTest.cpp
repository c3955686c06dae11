/*
 * Fixes the rules for colour text, colour arithmetic and layer masks. Colours are read from a #
 * with six or eight hex digits but written as six digits without the # or the alpha, so a round
 * trip has to add the # itself. A layer mask gives layer n bit n of a 32-bit word.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Types.h"

namespace engine {
namespace {

TEST(ColorTest, FromHexReadsOpaqueAndTranslucentForms) {
  const auto orange = Color::FromHex("#FF8000");
  ASSERT_TRUE(orange.has_value());
  EXPECT_EQ(*orange, (Color{1.0f, 128.0f / 255.0f, 0.0f, 1.0f}));

  const auto translucent = Color::FromHex("#00ff0080");
  ASSERT_TRUE(translucent.has_value());
  EXPECT_EQ(*translucent, (Color{0.0f, 1.0f, 0.0f, 128.0f / 255.0f}));
}

TEST(ColorTest, FromHexRejectsMalformedText) {
  // Surrounding spaces are refused too, and so are lengths other than six or eight digits.
  for (const char* text : {"", "#", "FF8000", "#FF800", "#FF80000", "#GG0000", "#FF8000FF00",
                           "#FF 000", "# FF8000", "#FF8000 "}) {
    EXPECT_FALSE(Color::FromHex(text).has_value()) << '"' << text << '"';
  }
}

TEST(ColorTest, ToHexRGBIsUpperCaseAndClamped) {
  // 0.5 times 255 is 127.5, which rounds up to 128, or 80 in hex.
  EXPECT_EQ((Color{1.0f, 0.5f, 0.0f}).ToHexRGB(), "FF8000");
  EXPECT_EQ((Color{0.0f, 0.0f, 0.0f, 0.0f}).ToHexRGB(), "000000");
  EXPECT_EQ((Color{0.6745098f, 0.8470588f, 0.9019608f}).ToHexRGB(), "ACD8E6");
  // NaN has to become 0 explicitly, since converting it to an integer is undefined in C++.
  EXPECT_EQ((Color{2.0f, -1.0f, NAN}).ToHexRGB(), "FF0000");
}

TEST(ColorTest, HexRoundTripsEveryByte) {
  for (int byte = 0; byte < 256; ++byte) {
    const float channel = static_cast<float>(byte) / 255.0f;
    const std::string hex = Color{channel, 1.0f - channel, channel}.ToHexRGB();
    const auto parsed = Color::FromHex("#" + hex);
    ASSERT_TRUE(parsed.has_value()) << hex;
    EXPECT_EQ(parsed->ToHexRGB(), hex);
  }
}

TEST(ColorTest, ArithmeticActsOnAllChannels) {
  const Color a{0.2f, 0.4f, 0.6f, 1.0f};
  const Color b{0.1f, 0.1f, 0.1f, 0.5f};
  // Sums are not clamped: alpha 1.0 plus 0.5 stays 1.5.
  EXPECT_EQ(a + b, (Color{0.2f + 0.1f, 0.4f + 0.1f, 0.6f + 0.1f, 1.5f}));
  EXPECT_EQ(a - b, (Color{0.2f - 0.1f, 0.4f - 0.1f, 0.6f - 0.1f, 0.5f}));
  EXPECT_EQ(a * 2.0f, (Color{0.4f, 0.8f, 1.2f, 2.0f}));
  EXPECT_EQ(2.0f * a, a * 2.0f);
  EXPECT_NE(a, b);
  EXPECT_EQ(Color::FromVec4(a.ToVec4()), a);
}

TEST(ColorTest, LerpClampsItsParameter) {
  const Color black{0, 0, 0, 1};
  const Color white{1, 1, 1, 1};
  EXPECT_EQ(Color::Lerp(black, white, 0.5f), (Color{0.5f, 0.5f, 0.5f, 1.0f}));
  EXPECT_EQ(Color::Lerp(black, white, 3.0f), white);
  EXPECT_EQ(Color::Lerp(black, white, -1.0f), black);
}

TEST(LayerMaskTest, OfSetsOneBitPerLayerAndIgnoresLayersThatDoNotExist) {
  EXPECT_EQ(LayerMask::Of({8}).bits, 256u);
  EXPECT_EQ(LayerMask::Of({14, 16, 17, 19}).bits, 0xB4000u);
  // Shifting a 32-bit value by a negative count or by 32 and more is undefined, so such layers
  // must be filtered out before the shift.
  EXPECT_EQ(LayerMask::Of({-1, 32, 40}).bits, 0u);
  EXPECT_EQ(LayerMask::Of({31}).bits, 0x80000000u);

  const LayerMask mask = LayerMask::Of({0, 31});
  EXPECT_TRUE(mask.Contains(0));
  EXPECT_TRUE(mask.Contains(31));
  EXPECT_FALSE(mask.Contains(1));
  EXPECT_FALSE(mask.Contains(-1));
  EXPECT_FALSE(mask.Contains(32));
  EXPECT_FALSE(LayerMask{}.Contains(0));
}

}  // namespace
}  // namespace engine
