/*
 * Computes punch and shake offsets as pure functions of progress, so the same arguments give the
 * same offset in whatever order they are asked for. Both hand Sweep a function that yields the
 * peak of each swing, and Sweep eases between neighbouring peaks and pins the two ends to zero.
 * Shake gets its randomness by hashing the seed with a counter.
 */
#include "platform/tween/detail/Oscillation.h"

#include <algorithm>
#include <cmath>

#include "platform/math/MathUtil.h"

namespace engine::tween::detail {
namespace {

// splitmix32-style finaliser: well-spread bits from a seed and a counter, no state to keep.
uint32_t Mix(uint32_t seed, uint32_t k) {
  uint32_t x = seed ^ (k * 0x9E3779B9u + 0x7F4A7C15u);
  x ^= x >> 16;
  x *= 0x85EBCA6Bu;
  x ^= x >> 13;
  x *= 0xC2B2AE35u;
  x ^= x >> 16;
  return x;
}
float Unit(uint32_t seed, uint32_t k) {  // [0, 1)
  // The 24 bits kept fit a float exactly, so the result can't round up to 1.
  return static_cast<float>(Mix(seed, k) >> 8) * (1.0f / 16777216.0f);
}

Vec3 Masked(const Vec3& v, const Vec3& strength) {
  return {strength.x != 0 ? v.x : 0, strength.y != 0 ? v.y : 0, strength.z != 0 ? v.z : 0};
}

// Guards against dividing by a length near zero, which masking can produce.
Vec3 NormalizedOr(const Vec3& v, const Vec3& fallback) {
  const float length = glm::length(v);
  return length > 1e-4f ? v / length : fallback;
}

// Start and end of swing k of a sine-shaped sweep between successive peaks.
template <class Peak>
Vec3 Sweep(float u, int swings, Peak peak) {
  if (u <= 0 || u >= 1) return Vec3(0.0f);
  const float s = u * static_cast<float>(swings);
  // With 4 swings, u = 0.375 gives s = 1.5, so k = 1 and f = 0.5: halfway from peak 0 to peak 1.
  // The min covers a u just below 1 whose product rounds up to `swings`.
  const int k = std::min(swings - 1, static_cast<int>(s));
  const float f = s - static_cast<float>(k);
  const Vec3 from = k == 0 ? Vec3(0.0f) : peak(k - 1);
  const Vec3 to = k == swings - 1 ? Vec3(0.0f) : peak(k);
  const float smooth = 0.5f - 0.5f * std::cos(math::Pi * f);
  return from + (to - from) * smooth;
}

}  // namespace

int OscillationSwings(int vibrato, float duration) {
  // The product is truncated: 10 per second over 0.25 s is 2.5, so 2 swings.
  return std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
}

// With 4 swings and elasticity 0.5 the peaks are 1, -0.375 and 0.5 times `punch`, then home.
Vec3 PunchOffset(const Vec3& punch, float u, int swings, float elasticity) {
  const float e = std::clamp(elasticity, 0.0f, 1.0f);
  return Sweep(u, swings, [&](int k) {
    const float fade = 1.0f - static_cast<float>(k) / static_cast<float>(swings);
    return punch * (k % 2 == 0 ? fade : -fade * e);
  });
}

Vec3 ShakeOffset(const Vec3& strength, float u, int swings, float randomness, uint32_t seed) {
  const Vec3 firstAxis{1.0f, 0.0f, 0.0f};
  const Vec3 anyAxis = NormalizedOr(Masked(Vec3(1.0f), strength), firstAxis);
  // The axis the jumps alternate about, drawn uniformly on the sphere.
  const float z = Unit(seed, 0) * 2 - 1;
  const float longitude = Unit(seed, 1) * 2 * math::Pi;
  const float ring = std::sqrt(std::max(0.0f, 1 - z * z));
  const Vec3 axis = NormalizedOr(
      Masked(Vec3(ring * std::cos(longitude), ring * std::sin(longitude), z), strength), anyAxis);
  // Picks a helper well away from `axis`, as the cross product of parallel vectors is zero and
  // can't be normalised.
  const Vec3 helper = std::fabs(axis.y) < 0.9f ? Vec3Up : Vec3Right;
  const Vec3 side = glm::normalize(glm::cross(axis, helper));
  const float maxTurn = std::clamp(randomness, 0.0f, 180.0f);
  return Sweep(u, swings, [&](int k) {
    // Draws 0 and 1 chose the axis; jump k uses 2 + 2k and 3 + 2k, so no draw is shared.
    const auto draw = static_cast<uint32_t>(2 + 2 * k);
    const Vec3 base = k % 2 == 0 ? axis : -axis;
    const float turn = Unit(seed, draw) * maxTurn;
    const float around = Unit(seed, draw + 1) * 360.0f;
    const Vec3 tilt = math::Rotate(math::AngleAxis(around, base), side);
    const Vec3 direction = math::Rotate(math::AngleAxis(turn, tilt), base);
    const float fade = 1.0f - static_cast<float>(k) / static_cast<float>(swings);
    // Masking can leave almost nothing of the turned direction, for instance with one moving axis;
    // the jump then follows `base`.
    return strength * NormalizedOr(Masked(direction, strength), Masked(base, strength)) * fade;
  });
}

}  // namespace engine::tween::detail
