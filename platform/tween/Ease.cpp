/*
 * Maps a progress value to an eased one with pure functions that share no state. Evaluate clamps
 * the progress and picks the curve; the helpers above it rely on that clamp. Many In curves are
 * the Out curve turned around, 1 - Out(1 - t), and InOut curves squeeze an In and an Out half into
 * 0..0.5 and 0.5..1, meeting at 0.5.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine::tween {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi / 2;
// Elastic periods: Penner's 0.3 for In and Out, half as long again for InOut.
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticInOutPeriod = 0.45f;

float Power(float t, int n) {
  float r = 1;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}
float InPower(float t, int n) {
  return Power(t, n);
}
float OutPower(float t, int n) {
  return 1 - Power(1 - t, n);
}
// With n = 2, t = 0.25 gives 0.5^2 / 2 = 0.125 and t = 0.75 gives 1 - 0.5^2 / 2 = 0.875.
float InOutPower(float t, int n) {
  return t < 0.5f ? Power(2 * t, n) / 2 : 1 - Power(2 - 2 * t, n) / 2;
}

// Four parabolas with the same steepness. k is d squared, so the first reaches 1 exactly at t = 1
// / d. Each later one is centred between its bounds and lifted so that it touches 1 at both: at t
// = 2 / d the second gives 0.25 + 0.75. Changing k or d alone opens gaps between the pieces.
float OutBounce(float t) {
  constexpr float k = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1 / d) return k * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return k * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return k * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return k * t * t + 0.984375f;
}

float OutElasticWith(float t, float period) {
  if (t <= 0) return 0;
  // The formula does not land on 1 by itself: with period 0.3, t = 1 would give about 1.0005.
  if (t >= 1) return 1;
  // A quarter-period shift makes the sine -1 at t = 0, so the curve starts at -1 + 1 = 0.
  const float s = period / 4;
  return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
}

float InOutElastic(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  const float p = kElasticInOutPeriod;
  const float s = p / 4;
  // u runs from -1 to 1. At u = 0 the wave is -1, so both branches give 0.5 and join without a
  // jump.
  const float u = 2 * t - 1;
  const float wave = std::sin((u - s) * 2 * kPi / p);
  if (u < 0) return -0.5f * std::pow(2.0f, 10 * u) * wave;
  return 0.5f * std::pow(2.0f, -10 * u) * wave + 1;
}

// Negative while t < s / (s + 1), about 0.63 for the default overshoot, with a lowest value near
// -0.1.
float InBack(float t, float s) {
  return t * t * ((s + 1) * t - s);
}
float OutBack(float t, float s) {
  const float u = t - 1;
  return u * u * ((s + 1) * u + s) + 1;
}
float InOutBack(float t, float s) {
  s *= 1.525f;  // Penner's scaling keeps the overshoot of each half like the plain curves'
  if (t < 0.5f) {
    const float u = 2 * t;
    return u * u * ((s + 1) * u - s) / 2;
  }
  // u runs from -1 to 0 here, so the result goes from 0.5 to 1.
  const float u = 2 * t - 2;
  return (u * u * ((s + 1) * u + s) + 2) / 2;
}

float Flash(float t, float flashes) {
  const float n = std::max(1.0f, std::round(flashes));
  // An odd number of half swings puts the last peak at t = 1. With 3 flashes the angle covers 5
  // half turns: the peaks are at t = 0.2, 0.6 and 1, with returns to 0 at 0.4 and 0.8.
  return 0.5f - 0.5f * std::cos(kPi * (2 * n - 1) * t);
}

}  // namespace

float DefaultEaseParameter(Ease ease) {
  switch (ease) {
    case Ease::InBack:
    case Ease::OutBack:
    case Ease::InOutBack:
      return kDefaultOvershoot;
    case Ease::Flash:
      return kDefaultFlashes;
    default:
      return 0;
  }
}

float Evaluate(Ease ease, float t, float parameter) {
  // The circular curves need this range: a t beyond 1 would put a negative number under the square
  // root.
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kHalfPi);
    case Ease::OutSine:
      return std::sin(t * kHalfPi);
    case Ease::InOutSine:
      return 0.5f - 0.5f * std::cos(kPi * t);
    case Ease::InQuad:
      return InPower(t, 2);
    case Ease::OutQuad:
      return OutPower(t, 2);
    case Ease::InOutQuad:
      return InOutPower(t, 2);
    case Ease::InCubic:
      return InPower(t, 3);
    case Ease::OutCubic:
      return OutPower(t, 3);
    case Ease::InOutCubic:
      return InOutPower(t, 3);
    case Ease::InQuart:
      return InPower(t, 4);
    case Ease::OutQuart:
      return OutPower(t, 4);
    case Ease::InOutQuart:
      return InOutPower(t, 4);
    case Ease::InQuint:
      return InPower(t, 5);
    case Ease::OutQuint:
      return OutPower(t, 5);
    case Ease::InOutQuint:
      return InOutPower(t, 5);
    // The exponential curves are pinned to their ends: 2^-10 is not quite 0.
    case Ease::InExpo:
      return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
    case Ease::OutExpo:
      return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      // Both halves give 0.5 at t = 0.5, where the exponent is 0.
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : 1 - std::pow(2.0f, 10 - 20 * t) / 2;
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
    case Ease::InElastic:
      return 1 - OutElasticWith(1 - t, kElasticPeriod);
    case Ease::OutElastic:
      return OutElasticWith(t, kElasticPeriod);
    case Ease::InOutElastic:
      return InOutElastic(t);
    case Ease::InBack:
      return InBack(t, parameter);
    case Ease::OutBack:
      return OutBack(t, parameter);
    case Ease::InOutBack:
      return InOutBack(t, parameter);
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      // At t = 0.25 the first half takes OutBounce(0.5) = 0.765625 and returns about 0.117.
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    case Ease::Flash:
      return Flash(t, parameter);
  }
  // Reached only by a value outside the enum, which then behaves as Linear.
  return t;
}

}  // namespace engine::tween
