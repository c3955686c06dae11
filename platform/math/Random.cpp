/*
 * Draws scalars, integers and points from one mt19937 shared by the whole process. Each public
 * method locks the mutex in State() and then passes the engine to the file-local helpers, which do
 * no locking themselves. The mutex isn't recursive, so a public method must not call another while
 * holding it.
 */
#include "platform/math/Random.h"

#include <cmath>
#include <mutex>
#include <numbers>
#include <random>

namespace engine {
namespace {

struct RandomState {
  std::mutex mutex;
  std::mt19937 engine;  // default-seeded: runs repeat until someone seeds
};

RandomState& State() {
  static RandomState state;
  return state;
}

// 24 random bits: every float in the result is exact and equally likely.
float NextUnit(std::mt19937& engine) {
  return static_cast<float>(engine() >> 8) * (1.0f / 16777216.0f);  // [0, 1)
}

float NextUnitInclusive(std::mt19937& engine) {
  return static_cast<float>(engine() >> 8) * (1.0f / 16777215.0f);  // [0, 1]
}

// Unbiased integer in [0, span) by multiply-and-reject (Lemire); span > 0.
uint32_t NextBelow(std::mt19937& engine, uint32_t span) {
  // The high 32 bits are the result and the low 32 decide rejection. For span 6 the threshold is
  // 2^32 mod 6 = 4: a draw of 0x80000000 leaves low = 0 and is drawn again, while 0x80000001
  // leaves low = 6 and returns 3.
  uint64_t product = uint64_t{engine()} * span;
  auto low = static_cast<uint32_t>(product);
  // The threshold is below span, so low >= span is accepted without the modulo.
  if (low < span) {
    const uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      product = uint64_t{engine()} * span;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<uint32_t>(product >> 32);
}

// Equal slices of height cover equal areas of a sphere, so a uniform z with a uniform longitude
// favours no region, poles included.
Vec3 NextOnSphere(std::mt19937& engine) {
  const float z = NextUnitInclusive(engine) * 2.0f - 1.0f;
  const float longitude = NextUnit(engine) * 2.0f * std::numbers::pi_v<float>;
  const float ring = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
  return {ring * std::cos(longitude), ring * std::sin(longitude), z};
}

}  // namespace

void Random::Seed(uint32_t seed) {
  RandomState& state = State();
  std::lock_guard lock(state.mutex);
  state.engine.seed(seed);
}

float Random::Value() {
  RandomState& state = State();
  std::lock_guard lock(state.mutex);
  return NextUnit(state.engine);
}

float Random::Range(float a, float b) {
  RandomState& state = State();
  std::lock_guard lock(state.mutex);
  const float value = a + (b - a) * NextUnitInclusive(state.engine);
  // Rounding in a + (b - a) * t may step just outside the bounds.
  const float low = std::fmin(a, b);
  const float high = std::fmax(a, b);
  return std::fmin(std::fmax(value, low), high);
}

int Random::Range(int minInclusive, int maxExclusive) {
  // An empty range returns before drawing, so the sequence doesn't advance.
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened to 64 bits because the full int range spans 4294967295, which overflows int but fits
  // uint32_t.
  const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) -
                                          static_cast<int64_t>(minInclusive));
  RandomState& state = State();
  std::lock_guard lock(state.mutex);
  return static_cast<int>(static_cast<int64_t>(minInclusive) + NextBelow(state.engine, span));
}

Vec2 Random::InsideUnitCircle() {
  RandomState& state = State();
  std::lock_guard lock(state.mutex);
  // sqrt of the radius fraction spreads points evenly over the area, not bunched at the centre.
  const float radius = std::sqrt(NextUnitInclusive(state.engine));
  const float angle = NextUnit(state.engine) * 2.0f * std::numbers::pi_v<float>;
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

Vec3 Random::OnUnitSphere() {
  RandomState& state = State();
  std::lock_guard lock(state.mutex);
  return NextOnSphere(state.engine);
}

Vec3 Random::InsideUnitSphere() {
  RandomState& state = State();
  std::lock_guard lock(state.mutex);
  const Vec3 direction = NextOnSphere(state.engine);
  // Volume grows with the cube of the radius, so a fraction of 0.125 maps to radius 0.5.
  return direction * std::cbrt(NextUnitInclusive(state.engine));
}

}  // namespace engine
