/*
 * Pins down the conventions and edge cases of the engine's math helpers: rotations, angles,
 * vectors, scalar rounding and wrapping, smooth damping and noise. Rotations are compared by the
 * angle between them, since a quaternion and its negative turn things the same way, and vectors
 * are compared per component within a tolerance. Where exact equality is used, it is mostly
 * because the helper must land on its target or limit without rounding error. The smooth damp
 * tests carry a velocity variable from call to call, which each call reads and updates.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "platform/math/MathUtil.h"

namespace engine::math {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Same rotation (q and -q included).
void ExpectSameRotation(const Quat& actual, const Quat& expected, float degrees = 1e-3f) {
  EXPECT_LT(Angle(actual, expected), degrees);
}

// --- Rotation conventions ---

TEST(RotationConventionTest, IdentityAxes) {
  // The constructor takes w first, so this is no rotation, not a half turn about x.
  const Quat identity(1, 0, 0, 0);
  ExpectNear(ForwardOf(identity), {0, 0, 1});
  ExpectNear(RightOf(identity), {1, 0, 0});
  ExpectNear(UpOf(identity), {0, 1, 0});
}

TEST(RotationConventionTest, PositiveAnglesYawRightPitchDownRollRightUp) {
  ExpectNear(Rotate(Euler(0, 90, 0), Vec3Forward), {1, 0, 0});
  ExpectNear(Rotate(Euler(90, 0, 0), Vec3Forward), {0, -1, 0});
  ExpectNear(Rotate(Euler(0, 0, 90), Vec3Right), {0, 1, 0});

  ExpectSameRotation(AngleAxis(90, Vec3Up), Euler(0, 90, 0));
  ExpectSameRotation(AngleAxis(90, Vec3Right), Euler(90, 0, 0));
  ExpectSameRotation(AngleAxis(90, Vec3Forward), Euler(0, 0, 90));
}

TEST(RotationConventionTest, EulerAppliesRollThenPitchThenYaw) {
  // Pitch down, then yaw right: the right axis swings to the back, up to the right.
  const Quat pitchThenYaw = Euler(90, 90, 0);
  // Pitch leaves the right axis at +x and yaw then swings it to -z. Up goes to +z by pitch, then
  // to +x by yaw.
  ExpectNear(RightOf(pitchThenYaw), {0, 0, -1});
  ExpectNear(UpOf(pitchThenYaw), {1, 0, 0});
  // Roll first, then pitch: the rolled-up right axis is pitched forward.
  ExpectNear(RightOf(Euler(90, 0, 90)), {0, 0, 1});

  const Vec3 angles(30, 40, 50);
  // In a quaternion product the rightmost factor acts first, so roll stands last and yaw first.
  ExpectSameRotation(Euler(angles),
                     AngleAxis(40, Vec3Up) * AngleAxis(30, Vec3Right) * AngleAxis(50, Vec3Forward));
  // glm's own Euler constructor uses another order; mixing them would be a bug.
  EXPECT_GT(Angle(Euler(angles), Quat(glm::radians(angles))), 1.0f);
}

TEST(RotationConventionTest, SignedAngleAgreesWithYaw) {
  EXPECT_NEAR(SignedAngle(Vec3Forward, Vec3Right, Vec3Up), 90.0f, 1e-4f);
  EXPECT_NEAR(SignedAngle(Vec3Forward, -Vec3Right, Vec3Up), -90.0f, 1e-4f);
  for (float yaw : {-170.0f, -45.0f, 0.0f, 10.0f, 135.0f}) {
    EXPECT_NEAR(SignedAngle(Vec3Forward, ForwardOf(Euler(0, yaw, 0)), Vec3Up), yaw, 1e-3f);
  }
}

// --- Euler angles ---

TEST(EulerAnglesTest, RoundTripsIntoZeroTo360) {
  struct Case {
    Vec3 in;
    Vec3 out;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{89, 0, 0}, {89, 0, 0}},
      {{-89, 180, 45}, {271, 180, 45}},
      {{45, 359.5f, 0}, {45, 359.5f, 0}},
      {{0, 720, -360}, {0, 0, 0}},
      {{30, 400, 190}, {30, 40, 190}},
  };
  for (const Case& c : cases) {
    const Vec3 out = EulerAngles(Euler(c.in));
    SCOPED_TRACE(testing::Message() << c.in.x << ", " << c.in.y << ", " << c.in.z);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(out[i], 0.0f);
      EXPECT_LT(out[i], 360.0f);
      // Compared around the circle, because an angle expected as 0 may come back as 359.999, which
      // is just as right.
      EXPECT_LT(std::fabs(DeltaAngle(out[i], c.out[i])), 2e-3f) << "axis " << i;
    }
  }
}

TEST(EulerAnglesTest, RebuildsTheSameRotationEverywhereIncludingThePoles) {
  for (float pitch : {-90.0f, -89.99f, -60.0f, 0.0f, 30.0f, 89.99f, 90.0f, 120.0f}) {
    for (float yaw : {0.0f, 75.0f, -150.0f}) {
      for (float roll : {0.0f, 20.0f, -100.0f}) {
        const Quat q = Euler(pitch, yaw, roll);
        SCOPED_TRACE(testing::Message() << pitch << ", " << yaw << ", " << roll);
        // Rotations are compared, not angles: at a pitch of 90 or -90, yaw and roll turn about the
        // same axis, so many triples describe one rotation. A pitch of 120 likewise may come back
        // as another triple. The tolerance is wider because precision drops near the poles.
        ExpectSameRotation(Euler(EulerAngles(q)), q, 0.01f);
      }
    }
  }
}

// --- Quaternion helpers ---

TEST(LookRotationTest, ForwardFollowsTheDirectionAndUpStaysUp) {
  ExpectSameRotation(LookRotation(Vec3Forward), Quat(1, 0, 0, 0));
  ExpectSameRotation(LookRotation(Vec3Right), Euler(0, 90, 0));
  // Looking down is positive pitch, in line with the convention above.
  ExpectSameRotation(LookRotation({0, -1, 1}), Euler(45, 0, 0));
  for (const Vec3 direction : {Vec3(1, 2, 3), Vec3(-4, 0.5f, -1), Vec3(0, -3, -0.1f)}) {
    const Quat q = LookRotation(direction);
    ExpectNear(ForwardOf(q), glm::normalize(direction));
    EXPECT_NEAR(RightOf(q).y, 0.0f, 1e-5f);  // no roll
    EXPECT_GT(UpOf(q).y, 0.0f);
  }
  ExpectNear(UpOf(LookRotation(Vec3Forward, Vec3Right)), {1, 0, 0});
}

TEST(LookRotationTest, DegenerateInputsStaySane) {
  // A zero direction has nothing to look along and gives the identity.
  ExpectSameRotation(LookRotation(Vec3(0)), Quat(1, 0, 0, 0));
  // Straight down is parallel to the default up vector, so their cross product is zero and the
  // right axis needs a fallback.
  ExpectSameRotation(LookRotation({0, -2, 0}), Euler(90, 0, 0));
  ExpectNear(ForwardOf(LookRotation(Vec3Up, Vec3Up)), {0, 1, 0});
  ExpectNear(ForwardOf(LookRotation({1, 0, 0}, Vec3(0))), {1, 0, 0});
}

TEST(FromToRotationTest, TurnsOneDirectionOntoTheOther) {
  const Vec3 pairs[][2] = {{{0, 0, 1}, {1, 0, 0}},  {{1, 2, 3}, {-3, 0.5f, 2}},
                           {{0, 0, 1}, {0, 0, -5}}, {{1, 0, 0}, {-1, 0, 0}},
                           {{0, 1, 0}, {0, -1, 0}}, {{2, 0, 0}, {2, 0, 0}}};
  for (const auto& pair : pairs) {
    // The inputs are not unit length, so only their directions may count. For opposite pairs the
    // cross product vanishes, and a turning axis has to be picked some other way.
    ExpectNear(Rotate(FromToRotation(pair[0], pair[1]), glm::normalize(pair[0])),
               glm::normalize(pair[1]));
  }
  // Turning round from forward is a half turn about the vertical, not a somersault.
  ExpectNear(UpOf(FromToRotation(Vec3Forward, -Vec3Forward)), {0, 1, 0});
  ExpectSameRotation(FromToRotation(Vec3(0), Vec3Up), Quat(1, 0, 0, 0));
}

TEST(QuatAngleTest, ShortestAngleBetweenRotations) {
  EXPECT_NEAR(Angle(Quat(1, 0, 0, 0), Euler(0, 90, 0)), 90.0f, 1e-3f);
  EXPECT_NEAR(Angle(Euler(0, 10, 0), Euler(0, 350, 0)), 20.0f, 1e-3f);
  EXPECT_NEAR(Angle(Euler(0, 0, 0), Euler(0, 180, 0)), 180.0f, 1e-3f);
  // The cosine of half this angle rounds to 1 in a float, so a plain arc cosine of the dot product
  // would return 0.
  EXPECT_NEAR(Angle(Quat(1, 0, 0, 0), AngleAxis(0.01f, Vec3Up)), 0.01f, 1e-4f);
  const Quat q = Euler(10, 20, 30);
  EXPECT_NEAR(Angle(q, -q), 0.0f, 1e-3f);
  ExpectSameRotation(Inverse(q) * q, Quat(1, 0, 0, 0));
}

TEST(RotateTowardsTest, StepsAtMostTheLimitAndLandsExactly) {
  const Quat from(1, 0, 0, 0);
  const Quat to = Euler(0, 90, 0);
  const Quat step = RotateTowards(from, to, 30);
  EXPECT_NEAR(Angle(from, step), 30.0f, 1e-3f);
  ExpectSameRotation(step, Euler(0, 30, 0));
  // Exact equality is intended: once the limit covers the rest of the way, the target itself is
  // returned. The loop below relies on this to end.
  EXPECT_EQ(RotateTowards(from, to, 90.5f), to);
  EXPECT_EQ(RotateTowards(from, to, 1000), to);
  ExpectSameRotation(RotateTowards(from, to, 0), from);
  EXPECT_EQ(RotateTowards(to, to, 5), to);

  Quat current = from;
  int steps = 0;
  while (current != to && steps < 100) {
    current = RotateTowards(current, to, 7);
    ++steps;
  }
  // Twelve steps of 7 degrees reach 84, and the thirteenth covers the last 6.
  EXPECT_EQ(steps, 13);  // ceil(90 / 7)
}

TEST(SlerpTest, ClampsAndTakesTheShortWay) {
  const Quat a = Euler(0, 10, 0);
  const Quat b = Euler(0, 350, 0);
  // Headings 10 and 350 lie 20 degrees apart across zero, so the midpoint is 0 and not 180.
  ExpectSameRotation(Slerp(a, b, 0.5f), Quat(1, 0, 0, 0));
  ExpectSameRotation(Slerp(a, b, 2.0f), b);
  ExpectSameRotation(Slerp(a, b, -1.0f), a);
  // Unclamped, a factor of 1.5 carries on past the end: 1.5 * 40 = 60.
  ExpectSameRotation(SlerpUnclamped(Quat(1, 0, 0, 0), Euler(0, 40, 0), 1.5f), Euler(0, 60, 0));
  ExpectSameRotation(Slerp(Quat(1, 0, 0, 0), Euler(0, 90, 0), 0.25f), Euler(0, 22.5f, 0));
}

// --- Vectors ---

TEST(VectorTest, AnglesProjectionsAndMagnitudes) {
  EXPECT_NEAR(Angle(Vec3Right, -Vec3Right), 180.0f, 1e-4f);
  // Squaring 1e-20 falls below the normal float range, so multiplying squared lengths would
  // underflow to 0 and lose the angle.
  EXPECT_NEAR(Angle(Vec3(1e-20f, 0, 0), Vec3(0, 1e-20f, 0)), 90.0f, 1e-4f);
  EXPECT_EQ(Angle(Vec3(0), Vec3Up), 0.0f);
  EXPECT_NEAR(Angle({1, 1, 0}, {1, 0, 0}), 45.0f, 1e-4f);

  // The normal has length 5, which must not affect the result; a zero normal, on the next line,
  // leaves the vector as it was.
  ExpectNear(ProjectOnPlane({1, 2, 3}, {0, 5, 0}), {1, 0, 3});
  ExpectNear(ProjectOnPlane({1, 2, 3}, Vec3(0)), {1, 2, 3});

  // Length 5 is cut to 2.5, which halves the components; the shorter vector below passes through
  // unchanged.
  ExpectNear(ClampMagnitude(Vec3(3, 4, 0), 2.5f), {1.5f, 2, 0});
  ExpectNear(ClampMagnitude(Vec3(0.3f, 0.4f, 0), 1), {0.3f, 0.4f, 0});
  const Vec2 clamped = ClampMagnitude(Vec2(-6, 8), 5);
  EXPECT_NEAR(clamped.x, -3.0f, 1e-5f);
  EXPECT_NEAR(clamped.y, 4.0f, 1e-5f);
  EXPECT_NEAR(Distance(Vec3(1, 2, 3), Vec3(4, 6, 3)), 5.0f, 1e-6f);
}

// --- Scalars ---

TEST(ScalarTest, DeltaAngleIsShortestSigned) {
  struct Case {
    float current, target, delta;
  };
  for (const Case& c : {Case{0, 90, 90}, Case{0, 270, -90}, Case{350, 10, 20}, Case{10, 350, -20},
                        Case{0, 180, 180}, Case{0, -180, 180}, Case{720, 0, 0}, Case{30, -30, -60},
                        Case{-1e-6f, 0, 0}, Case{170, -170, 20}}) {
    const float delta = DeltaAngle(c.current, c.target);
    // A half turn comes out as +180 whichever way it is asked for, and a tiny negative input must
    // not wrap to nearly 360.
    EXPECT_NEAR(delta, c.delta, 1e-4f) << c.current << " -> " << c.target;
    EXPECT_GE(delta, -180.0f);
    EXPECT_LE(delta, 180.0f);
  }
}

TEST(ScalarTest, RoundingGoesHalfToEvenAndSaturates) {
  struct Case {
    float value, rounded;
  };
  for (const Case& c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{-0.5f, 0},
                        Case{-1.5f, -2}, Case{-2.5f, -2}, Case{2.4f, 2}, Case{2.6f, 3},
                        Case{-2.6f, -3}, Case{0.49999997f, 0}, Case{8388609.0f, 8388609.0f}}) {
    // The last two values catch rounding done by adding 0.5 and flooring: 0.49999997 would become
    // 1, and 8388609, where floats have no fraction bits left, would move to its neighbour.
    EXPECT_EQ(RoundToEven(c.value), c.rounded) << c.value;
    EXPECT_EQ(RoundToInt(c.value), static_cast<int>(c.rounded)) << c.value;
  }
  EXPECT_EQ(FloorToInt(-0.5f), -1);
  EXPECT_EQ(CeilToInt(-0.5f), 0);
  EXPECT_EQ(CeilToInt(1.01f), 2);
  // Casting a float outside the int range is undefined in C++, so these conversions stop at the
  // int limits and turn NaN into 0.
  EXPECT_EQ(RoundToInt(1e10f), INT_MAX);
  EXPECT_EQ(FloorToInt(-1e12f), INT_MIN);
  EXPECT_EQ(CeilToInt(kInf), INT_MAX);
  EXPECT_EQ(RoundToInt(NAN), 0);
}

TEST(ScalarTest, ApproximatelyUsesRelativeTolerance) {
  EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Approximately(1.0f, 1.00001f));
  EXPECT_TRUE(Approximately(0.0f, 5e-7f));
  EXPECT_FALSE(Approximately(0.0f, 1e-5f));
  // The tolerance grows with the values: at 1e6 a gap of 0.5 passes and 2 does not. Near zero a
  // small fixed floor takes over, as the two checks against 0 show.
  EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_FALSE(Approximately(1e6f, 1e6f + 2.0f));
  EXPECT_TRUE(Approximately(-3.0f, -3.0f));
}

TEST(ScalarTest, ClampLerpAndWrapping) {
  EXPECT_EQ(Clamp(5.0f, 0.0f, 2.0f), 2.0f);
  EXPECT_EQ(Clamp(-5, 0, 2), 0);
  EXPECT_EQ(Clamp01(-0.5f), 0.0f);
  EXPECT_EQ(Lerp(0, 10, 2), 10.0f);
  EXPECT_EQ(Lerp(0, 10, -1), 0.0f);
  EXPECT_EQ(LerpUnclamped(0, 10, 2), 20.0f);
  ExpectNear(Lerp(Vec3(0), Vec3(2, 4, 6), 0.5f), {1, 2, 3});
  // An empty range would divide by zero; it gives 0 instead.
  EXPECT_EQ(InverseLerp(5, 5, 7), 0.0f);
  // A range may run downwards: (2.5 - 10) / (0 - 10) = 0.75.
  EXPECT_EQ(InverseLerp(10, 0, 2.5f), 0.75f);
  EXPECT_EQ(InverseLerp(0, 10, 20), 1.0f);
  // Halfway from 350 to 10 may be given as 360 or 0, so it is compared as an angle.
  EXPECT_NEAR(DeltaAngle(0, LerpAngle(350, 10, 0.5f)), 0.0f, 1e-4f);
  EXPECT_NEAR(LerpAngle(10, 350, 0.25f), 5.0f, 1e-4f);

  EXPECT_NEAR(Repeat(370, 360), 10.0f, 1e-4f);
  EXPECT_NEAR(Repeat(-10, 360), 350.0f, 1e-4f);
  EXPECT_EQ(Repeat(-1e-8f, 360), 0.0f);  // would round up to 360
  // With length 2 the wave repeats every 4: 3 is one past the peak and gives 1, 5 wraps to 1, and
  // -1 wraps to 3 and gives 1.
  EXPECT_EQ(PingPong(3, 2), 1.0f);
  EXPECT_EQ(PingPong(5, 2), 1.0f);
  EXPECT_EQ(PingPong(4, 2), 0.0f);
  EXPECT_EQ(PingPong(-1, 2), 1.0f);

  EXPECT_EQ(Sign(0.0f), 1.0f);
  EXPECT_EQ(Sign(-0.0f), 1.0f);
  EXPECT_EQ(Sign(-2.0f), -1.0f);
}

TEST(ScalarTest, MoveTowardsNeverPassesTheTarget) {
  EXPECT_EQ(MoveTowards(0, 10, 3), 3.0f);
  EXPECT_EQ(MoveTowards(10, 0, 3), 7.0f);
  EXPECT_EQ(MoveTowards(0, 10, 30), 10.0f);
  ExpectNear(MoveTowards(Vec3(0), Vec3(10, 0, 0), 3), {3, 0, 0});
  EXPECT_EQ(MoveTowards(Vec3(1, 2, 3), Vec3(1, 2, 4), 5), Vec3(1, 2, 4));
  // No distance and no step: dividing by the distance here would give NaN.
  EXPECT_EQ(MoveTowards(Vec3(1, 2, 3), Vec3(1, 2, 3), 0), Vec3(1, 2, 3));
  EXPECT_NEAR(MoveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
  // On arrival the target is returned as it was passed, 10 and not 370, although the turn went up
  // through 360.
  EXPECT_EQ(MoveTowardsAngle(350, 10, 30), 10.0f);
  EXPECT_NEAR(MoveTowardsAngle(10, 350, 5), 5.0f, 1e-4f);
}

// --- Smooth damp ---

TEST(SmoothDampTest, OneStepFollowsTheSpringFormula) {
  // smoothTime 1, dt 0.5: omega 2, x 1, k = 1 / 2.715.
  float velocity = 0;
  const float out = SmoothDamp(0, 1, velocity, 1, kInf, 0.5f);
  // 2.715 is 1 + x + 0.48x² + 0.235x³ at x = 1, the usual approximation of e to the x. The spring
  // gives velocity 2k and position 1 - 2k, about 0.26.
  const float k = 1.0f / 2.715f;
  EXPECT_NEAR(out, 1.0f - 2.0f * k, 1e-6f);
  EXPECT_NEAR(velocity, 2.0f * k, 1e-6f);
}

TEST(SmoothDampTest, ConvergesWithoutOvershootAndRespectsMaxSpeed) {
  struct Case {
    float from, to, smoothTime, maxSpeed;
  };
  // The rows cover rising, falling, capped speed and a smooth time of zero, which must not divide
  // by zero.
  for (const Case& c : {Case{0, 10, 0.3f, kInf}, Case{5, -5, 0.1f, kInf}, Case{0, 100, 0.5f, 3},
                        Case{0, 1, 0.0f, kInf}}) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " in " << c.smoothTime);
    const float dt = 1.0f / 60.0f;
    const float direction = c.to > c.from ? 1.0f : -1.0f;
    float current = c.from;
    float velocity = 0;
    for (int frame = 0; frame < 600; ++frame) {
      const float next = SmoothDamp(current, c.to, velocity, c.smoothTime, c.maxSpeed, dt);
      ASSERT_TRUE(std::isfinite(next));
      // Multiplying by the direction lets the same two checks serve rising and falling cases.
      ASSERT_GE((next - current) * direction, 0.0f) << "frame " << frame;  // never backs off
      ASSERT_LE((next - c.to) * direction, 0.0f) << "frame " << frame;     // never passes
      ASSERT_LE(std::fabs(next - current) / dt, c.maxSpeed * 1.001f) << "frame " << frame;
      current = next;
    }
    // The capped row cannot arrive: 600 frames are 10 seconds, which at speed 3 cover at most 30
    // of the 100 units.
    if (std::isinf(c.maxSpeed)) {
      EXPECT_NEAR(current, c.to, 1e-3f);
    }
  }
}

TEST(SmoothDampTest, OvershootLandsOnTheTargetAndStops) {
  // Fast towards the target with a long frame: the spring would carry past it.
  float velocity = 100;
  EXPECT_EQ(SmoothDamp(0, 1, velocity, 0.1f, kInf, 0.1f), 1.0f);
  // Leftover speed would push the value off the target again in the next call.
  EXPECT_EQ(velocity, 0.0f);

  Vec3 velocity3(50, 100, 150);
  EXPECT_EQ(SmoothDamp(Vec3(0), Vec3(1, 2, 3), velocity3, 0.1f, kInf, 0.1f), Vec3(1, 2, 3));
  EXPECT_EQ(velocity3, Vec3(0));

  // Moving away from the target is no overshoot: the spring pulls back without a snap.
  velocity = -100;
  EXPECT_LT(SmoothDamp(0, 1, velocity, 0.1f, kInf, 0.1f), 1.0f);
  EXPECT_NE(velocity, 0.0f);
}

TEST(SmoothDampTest, VectorFormConvergesAlongTheLineWithinMaxSpeed) {
  const Vec3 target(3, -4, 0);
  Vec3 current(0);
  Vec3 velocity(0);
  const float dt = 1.0f / 60.0f;
  for (int frame = 0; frame < 600; ++frame) {
    const Vec3 next = SmoothDamp(current, target, velocity, 0.2f, 4.0f, dt);
    // The cap applies to the length of the movement, not to each axis on its own.
    ASSERT_LE(Distance(next, current) / dt, 4.0f * 1.001f);
    // The target lies 5 from the origin, so going further out would mean an overshoot.
    ASSERT_LE(Distance(next, Vec3(0)), 5.0f + 1e-5f);
    current = next;
  }
  ExpectNear(current, target, 1e-3f);
}

TEST(SmoothDampTest, AngleFormTurnsTheShortWayRound) {
  float angle = 350;
  float velocity = 0;
  for (int frame = 0; frame < 300; ++frame) {
    const float next = SmoothDampAngle(angle, 10, velocity, 0.2f, kInf, 1.0f / 60.0f);
    ASSERT_GE(next, angle);  // up through 360, never down through 180
    angle = next;
  }
  // The result is left unwrapped at 370, the same heading as 10, so that it does not jump between
  // frames.
  EXPECT_NEAR(angle, 370.0f, 1e-3f);
}

// --- Noise ---

TEST(PerlinNoiseTest, DeterministicSmoothAndInRange) {
  EXPECT_EQ(PerlinNoise(3.7f, -12.25f), PerlinNoise(3.7f, -12.25f));
  // At whole-number coordinates the noise sits at its midpoint, so sampling on integers alone
  // would look flat.
  EXPECT_EQ(PerlinNoise(4, -7), 0.5f);
  double sum = 0;
  double sumSquares = 0;
  int count = 0;
  // The uneven steps place samples at many different offsets within the unit cells, on both sides
  // of zero.
  for (float x = -20; x < 20; x += 0.173f) {
    for (float y = -20; y < 20; y += 0.191f) {
      const float value = PerlinNoise(x, y);
      ASSERT_GE(value, 0.0f);
      ASSERT_LE(value, 1.0f);
      ASSERT_LT(std::fabs(PerlinNoise(x + 0.001f, y) - value), 0.01f);
      sum += value;
      sumSquares += value * value;
      ++count;
    }
  }
  const double mean = sum / count;
  EXPECT_NEAR(mean, 0.5, 0.05);
  // This is the standard deviation, the root of the mean square less the squared mean; a constant
  // 0.5 would pass the range and mean checks but fail here.
  EXPECT_GT(std::sqrt(sumSquares / count - mean * mean), 0.05);  // not flat
  EXPECT_EQ(PerlinNoise(NAN, 1), 0.5f);
}

}  // namespace
}  // namespace engine::math
