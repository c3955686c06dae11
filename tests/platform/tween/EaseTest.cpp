/*
 * Checks the easing curves as plain functions of progress, then the default ease through a running
 * tween. Fixed reference values pin down the shape of each listed curve, while separate tests
 * cover clamping, the overshoot parameter, Flash and the enum's name table. Only the last test
 * needs the fixture, since it has to step frames.
 */
#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "platform/tween/Ease.h"
#include "tests/platform/tween/TweenFixture.h"

namespace engine::tween {
namespace {

// Reference values of the standard formulas at t = 0.25, 0.5 and 0.75, worked out apart from
// the code under test.
struct Reference {
  Ease ease;
  // Expected results at t = 0.25, 0.5 and 0.75, in that order; the test reads them by index.
  std::array<float, 3> at;
};
const Reference kReferences[] = {
    {Ease::Linear, {0.25f, 0.5f, 0.75f}},
    {Ease::InSine, {0.07612047f, 0.2928932f, 0.6173166f}},
    {Ease::OutSine, {0.3826834f, 0.7071068f, 0.9238795f}},
    {Ease::InOutSine, {0.1464466f, 0.5f, 0.8535534f}},
    {Ease::InQuad, {0.0625f, 0.25f, 0.5625f}},
    {Ease::OutQuad, {0.4375f, 0.75f, 0.9375f}},
    {Ease::InOutQuad, {0.125f, 0.5f, 0.875f}},
    {Ease::InCubic, {0.015625f, 0.125f, 0.421875f}},
    {Ease::OutCubic, {0.578125f, 0.875f, 0.984375f}},
    {Ease::InOutCubic, {0.0625f, 0.5f, 0.9375f}},
    {Ease::InQuart, {0.00390625f, 0.0625f, 0.3164062f}},
    {Ease::OutQuart, {0.6835938f, 0.9375f, 0.9960938f}},
    {Ease::InOutQuart, {0.03125f, 0.5f, 0.96875f}},
    {Ease::InQuint, {0.0009765625f, 0.03125f, 0.2373047f}},
    {Ease::OutQuint, {0.7626953f, 0.96875f, 0.9990234f}},
    {Ease::InOutQuint, {0.015625f, 0.5f, 0.984375f}},
    {Ease::InExpo, {0.005524272f, 0.03125f, 0.1767767f}},
    {Ease::OutExpo, {0.8232233f, 0.96875f, 0.9944757f}},
    {Ease::InOutExpo, {0.015625f, 0.5f, 0.984375f}},
    {Ease::InCirc, {0.03175416f, 0.1339746f, 0.3385622f}},
    {Ease::OutCirc, {0.6614378f, 0.8660254f, 0.9682458f}},
    {Ease::InOutCirc, {0.0669873f, 0.5f, 0.9330127f}},
    {Ease::InElastic, {-0.005524272f, -0.015625f, 0.08838835f}},
    {Ease::OutElastic, {0.9116117f, 1.015625f, 1.005524f}},
    {Ease::InOutElastic, {0.01196944f, 0.5f, 0.9880306f}},
    {Ease::InBack, {-0.06413656f, -0.0876975f, 0.1825903f}},
    {Ease::OutBack, {0.8174097f, 1.087697f, 1.064137f}},
    {Ease::InOutBack, {-0.09968184f, 0.5f, 1.099682f}},
    {Ease::InBounce, {0.02734375f, 0.234375f, 0.5273438f}},
    {Ease::OutBounce, {0.4726562f, 0.765625f, 0.9726562f}},
    {Ease::InOutBounce, {0.1171875f, 0.5f, 0.8828125f}},
};

TEST(EaseTest, EveryCurveMatchesTheStandardFormulasAtReferencePoints) {
  for (const Reference& r : kReferences) {
    SCOPED_TRACE(static_cast<int>(r.ease));
    // Both ends are compared exactly, not within a tolerance. A plain exponential such as 2^(10(t
    // - 1)) gives about 0.001 at t = 0, so a curve like InExpo has to treat its ends specially.
    EXPECT_EQ(Evaluate(r.ease, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(r.ease, 1.0f), 1.0f);
    EXPECT_NEAR(Evaluate(r.ease, 0.25f), r.at[0], 2e-6f);
    EXPECT_NEAR(Evaluate(r.ease, 0.5f), r.at[1], 2e-6f);
    EXPECT_NEAR(Evaluate(r.ease, 0.75f), r.at[2], 2e-6f);
  }
}

// Only the progress is clamped. The result may still leave the range 0 to 1, as the next test
// relies on.
TEST(EaseTest, ProgressOutsideZeroToOneIsClamped) {
  EXPECT_EQ(Evaluate(Ease::OutBack, -0.5f), 0.0f);
  EXPECT_EQ(Evaluate(Ease::InElastic, 1.5f), 1.0f);
}

TEST(EaseTest, BackOvershootsByItsParameter) {
  // The default overshoot peaks about 10 % past the end.
  float peak = 0;
  for (int i = 0; i <= 1000; ++i) peak = std::max(peak, Evaluate(Ease::OutBack, i / 1000.0f));
  EXPECT_NEAR(peak, 1.1f, 1e-3f);
  // With overshoot s the curve is 1 + (s + 1)(t - 1)^3 + s(t - 1)^2. For s = 2.4 at t = 0.5 that
  // is 1 - 0.425 + 0.6 = 1.175. With s = 0 just the cubic is left, hence the comparison with
  // OutCubic.
  EXPECT_NEAR(Evaluate(Ease::OutBack, 0.5f, 2.4f), 1.175f, 1e-6f);
  EXPECT_NEAR(Evaluate(Ease::OutBack, 0.5f, 0.0f), Evaluate(Ease::OutCubic, 0.5f), 1e-6f);
  EXPECT_EQ(DefaultEaseParameter(Ease::InBack), 1.70158f);
}

TEST(EaseTest, FlashReachesTheEndOnceForEachFlash) {
  // Three flashes: at the end at 1/5, 3/5 and 1, back at the start at 2/5 and 4/5.
  for (float t : {0.2f, 0.6f, 1.0f}) EXPECT_NEAR(Evaluate(Ease::Flash, t, 3), 1.0f, 1e-5f);
  for (float t : {0.0f, 0.4f, 0.8f}) EXPECT_NEAR(Evaluate(Ease::Flash, t, 3), 0.0f, 1e-5f);
  // A single flash has one leg, straight from start to end, so half way gives 0.5.
  EXPECT_NEAR(Evaluate(Ease::Flash, 0.5f, 1), 0.5f, 1e-6f);
}

TEST(EaseTest, DataNamesEveryEase) {
  const auto names = EnumNames<Ease>::Get();
  // This relies on Flash being the last enumerator. One added after it makes the count fail here
  // until the test is updated.
  ASSERT_EQ(names.size(), static_cast<size_t>(Ease::Flash) + 1);
  // Each name must sit at the index of its own value, because the lookups below index the table by
  // the enum.
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i].value, static_cast<int>(i));
  EXPECT_EQ(std::string_view(names[static_cast<int>(Ease::InOutSine)].name), "InOutSine");
  EXPECT_EQ(std::string_view(names[static_cast<int>(Ease::OutBack)].name), "OutBack");
}

using DefaultEaseTest = TweenFixture;

TEST_F(DefaultEaseTest, ATweenThatSetsNoEaseUsesOutQuad) {
  float value = 0;
  FromTo([&](float v) { value = v; }, 0.0f, 1.0f, 1.0f);
  Frames(5);
  // OutQuad half way through is 1 - 0.5 * 0.5 = 0.75, whereas a linear default would give 0.5.
  EXPECT_NEAR(value, 0.75f, 1e-5f);
}

}  // namespace
}  // namespace engine::tween
