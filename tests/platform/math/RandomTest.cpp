/*
 * Checks that the random source repeats for a given seed, stays within its bounds and spreads its
 * draws evenly. The generator keeps its state between calls, so each test seeds it first and does
 * not depend on draws made by earlier tests. The fixed seeds also make the statistical tolerances
 * give the same verdict on each run of the same implementation.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <vector>

#include "platform/math/Random.h"

namespace engine {
namespace {

// One draw of everything, so a change in any function's consumption shows up.
std::vector<float> DrawSequence(uint32_t seed) {
  Random::Seed(seed);
  std::vector<float> values;
  for (int i = 0; i < 20; ++i) {
    values.push_back(Random::Value());
    values.push_back(Random::Range(-5.0f, 5.0f));
    values.push_back(static_cast<float>(Random::Range(0, 1000)));
    const Vec2 disc = Random::InsideUnitCircle();
    const Vec3 sphere = Random::OnUnitSphere();
    const Vec3 ball = Random::InsideUnitSphere();
    values.insert(values.end(), {disc.x, disc.y, sphere.x, sphere.y, sphere.z, ball.x, ball.z});
  }
  return values;
}

TEST(RandomTest, SameSeedSameSequence) {
  // The second run starts after the first has drawn 20 rounds, so equality needs Seed to discard
  // all leftover state.
  EXPECT_EQ(DrawSequence(1234), DrawSequence(1234));
  EXPECT_NE(DrawSequence(1234), DrawSequence(1235));
}

TEST(RandomTest, ValueAndFloatRangeStayInBounds) {
  Random::Seed(7);
  // Starting at the opposite ends lets the first draw set both extremes.
  float lowest = 1;
  float highest = 0;
  for (int i = 0; i < 20000; ++i) {
    const float value = Random::Value();
    ASSERT_GE(value, 0.0f);
    ASSERT_LT(value, 1.0f);
    lowest = std::fmin(lowest, value);
    highest = std::fmax(highest, value);

    const float forward = Random::Range(2.0f, 3.0f);
    const float reversed = Random::Range(3.0f, 2.0f);
    ASSERT_TRUE(forward >= 2.0f && forward <= 3.0f) << forward;
    ASSERT_TRUE(reversed >= 2.0f && reversed <= 3.0f) << reversed;
  }
  // With 20000 even draws, the chance that none falls below 0.001 is about e^-20.
  EXPECT_LT(lowest, 0.001f);
  EXPECT_GT(highest, 0.999f);
  EXPECT_EQ(Random::Range(4.5f, 4.5f), 4.5f);
}

TEST(RandomTest, IntRangeExcludesTheMaximumAndCoversEveryValue) {
  Random::Seed(99);
  std::array<int, 4> counts{};
  for (int i = 0; i < 4000; ++i) {
    const int value = Random::Range(-2, 2);
    ASSERT_GE(value, -2);
    ASSERT_LT(value, 2);
    // The range -2 to 1 maps to slots 0 to 3; the two assertions above keep the index in bounds.
    ++counts[value + 2];
  }
  // One standard deviation is about 27 here, so 150 leaves ample room.
  for (int count : counts) EXPECT_NEAR(count, 1000, 150);

  EXPECT_EQ(Random::Range(5, 5), 5);
  // Unlike the float form, a reversed integer range is not swapped: it returns its first argument.
  EXPECT_EQ(Random::Range(3, 1), 3);
  for (int i = 0; i < 100; ++i) {
    // This span is 2^32 - 1, too wide for an int to hold.
    const int wide = Random::Range(INT_MIN, INT_MAX);
    ASSERT_LT(wide, INT_MAX);
    ASSERT_EQ(Random::Range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
  }
}

TEST(RandomTest, GeometricSamplesAreUniform) {
  Random::Seed(2024);
  constexpr int kSamples = 20000;
  int discInner = 0;
  int ballInner = 0;
  Vec3 sphereSum(0);
  for (int i = 0; i < kSamples; ++i) {
    const Vec2 disc = Random::InsideUnitCircle();
    ASSERT_LE(glm::length(disc), 1.0f + 1e-6f);
    // A radius drawn evenly from 0 to 1 would put half the samples here instead of a quarter.
    if (glm::length(disc) < 0.5f) ++discInner;

    const Vec3 onSphere = Random::OnUnitSphere();
    ASSERT_NEAR(glm::length(onSphere), 1.0f, 1e-5f);
    sphereSum += onSphere;

    const Vec3 inBall = Random::InsideUnitSphere();
    ASSERT_LE(glm::length(inBall), 1.0f + 1e-6f);
    if (glm::length(inBall) < 0.5f) ++ballInner;
  }
  // Area and volume fractions inside half the radius: 1/4 and 1/8.
  EXPECT_NEAR(discInner / double(kSamples), 0.25, 0.02);
  EXPECT_NEAR(ballInner / double(kSamples), 0.125, 0.015);
  // Even directions nearly cancel: the mean of 20000 has a typical length near 0.007.
  EXPECT_LT(glm::length(sphereSum / float(kSamples)), 0.03f);
}

}  // namespace
}  // namespace engine
