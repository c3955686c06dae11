#pragma once
// The seeded shuffle of component order. A seed gives exactly the permutations std::shuffle
// gives over a std::mt19937 with that seed in the standard library we build with (a test holds
// the two side by side over many lengths and seeds), so a seed keeps naming the same orders.
// It is cheaper: the world shuffles thousands of components twice a frame, and the library's
// version divides in 64 bits and twists the generator's state with a branch per word.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

namespace engine {

class OrderShuffle {
 public:
  explicit OrderShuffle(uint32_t seed = 5489u) { Seed(seed); }
  void Seed(uint32_t seed);

  template <class T>
  void Shuffle(std::span<T> items) {
    const size_t n = items.size();
    if (n < 2) return;
    T* first = items.data();
    if (n > kLongestPairedLength) {  // one draw a place
      for (size_t i = 1; i < n; ++i) std::swap(first[i], first[Below(uint32_t(i) + 1)]);
      return;
    }
    // Two places from one draw while the product of their ranges fits the generator's.
    size_t i = 1;
    if (n % 2 == 0) {
      std::swap(first[1], first[Below(2)]);
      i = 2;
    }
    for (; i < n; i += 2) {
      const uint32_t range = uint32_t(i) + 1;
      const uint32_t both = Below(range * (range + 1));
      std::swap(first[i], first[both / (range + 1)]);
      std::swap(first[i + 1], first[both % (range + 1)]);
    }
  }

  uint32_t Next() {
    if (index >= kStateSize) Twist();
    return tempered[index++];
  }

 private:
  static constexpr size_t kStateSize = 624;
  static constexpr size_t kShift = 397;
  static constexpr size_t kLongestPairedLength = 65535;  // n * n still within 32 bits

  // Uniform in [0, range), by multiplying and rejecting the few biased draws.
  uint32_t Below(uint32_t range) {
    uint64_t product = uint64_t(Next()) * range;
    uint32_t low = uint32_t(product);
    if (low < range) {
      const uint32_t threshold = uint32_t(0u - range) % range;
      while (low < threshold) {
        product = uint64_t(Next()) * range;
        low = uint32_t(product);
      }
    }
    return uint32_t(product >> 32);
  }
  void Twist();

  std::array<uint32_t, kStateSize> state{};
  // The outputs of the current state, tempered all at once when it is made: one pass the
  // processor does several words at a time, instead of a chain of steps in every draw.
  std::array<uint32_t, kStateSize> tempered{};
  size_t index = kStateSize;
};

}  // namespace engine
