#include <gtest/gtest.h>

#include "platform/tween/detail/Oscillation.h"

namespace engine::tween::detail {
namespace {

TEST(OscillationTest, SwingsFollowTheVibratoWithAtLeastTwo) {
  EXPECT_EQ(OscillationSwings(10, 1.0f), 10);
  EXPECT_EQ(OscillationSwings(12, 0.28f), 3);
  EXPECT_EQ(OscillationSwings(6, 0.3f), 2);
  EXPECT_EQ(OscillationSwings(0, 1.0f), 2);
}

TEST(OscillationTest, PunchPeaksFadeAndAlternateByTheElasticity) {
  const Vec3 punch{0, 2, 0};
  // Four swings: out to 2, back to -1.5 * e, out to 1, home.
  EXPECT_NEAR(PunchOffset(punch, 0.25f, 4, 0.5f).y, 2.0f, 1e-5f);
  EXPECT_NEAR(PunchOffset(punch, 0.5f, 4, 0.5f).y, -0.75f, 1e-5f);
  EXPECT_NEAR(PunchOffset(punch, 0.75f, 4, 0.5f).y, 1.0f, 1e-5f);
  for (float u : {0.0f, 1.0f}) EXPECT_EQ(PunchOffset(punch, u, 4, 0.5f), Vec3(0.0f));
  // Without elasticity it never swings past the start.
  for (int i = 0; i <= 100; ++i) EXPECT_GE(PunchOffset(punch, i / 100.0f, 7, 0.0f).y, 0.0f);
}

TEST(OscillationTest, ShakeJumpsAlternateSidesAndRepeatForASeed) {
  const Vec3 strength{1, 1, 1};
  // No randomness: straight back and forth along one axis, fading.
  const Vec3 first = ShakeOffset(strength, 0.25f, 4, 0, 7);
  const Vec3 second = ShakeOffset(strength, 0.5f, 4, 0, 7);
  EXPECT_NEAR(glm::dot(glm::normalize(first), glm::normalize(second)), -1.0f, 1e-4f);
  EXPECT_GT(glm::length(first), glm::length(second));
  EXPECT_EQ(ShakeOffset(strength, 0.3f, 4, 90, 7), ShakeOffset(strength, 0.3f, 4, 90, 7));
  EXPECT_NE(ShakeOffset(strength, 0.3f, 4, 90, 7), ShakeOffset(strength, 0.3f, 4, 90, 8));
  EXPECT_EQ(ShakeOffset(strength, 1.0f, 4, 90, 7), Vec3(0.0f));
}

}  // namespace
}  // namespace engine::tween::detail
