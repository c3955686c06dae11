/*
 * Makes the generator's words a block at a time: Seed fills the state, Twist replaces it in place
 * and tempers it into the array Next reads.
 */
#include "platform/engine/OrderShuffle.h"

namespace engine {
namespace {

// One word of the next state, without a branch, so the loops below vectorise.
constexpr uint32_t Mix(uint32_t word, uint32_t next, uint32_t far) {
  const uint32_t y = (word & 0x80000000u) | (next & 0x7fffffffu);
  return far ^ (y >> 1) ^ ((0u - (y & 1u)) & 0x9908b0dfu);
}

constexpr uint32_t Temper(uint32_t z) {
  z ^= z >> 11;
  z ^= (z << 7) & 0x9d2c5680u;
  z ^= (z << 15) & 0xefc60000u;
  return z ^ (z >> 18);
}

}  // namespace

void OrderShuffle::Seed(uint32_t seed) {
  state[0] = seed;
  for (size_t i = 1; i < kStateSize; ++i)
    state[i] = 1812433253u * (state[i - 1] ^ (state[i - 1] >> 30)) + uint32_t(i);
  // Marks the block as used up, so the first Next twists before handing anything out.
  index = kStateSize;
}

void OrderShuffle::Twist() {
  uint32_t* x = state.data();
  for (size_t k = 0; k < kStateSize - kShift; ++k) x[k] = Mix(x[k], x[k + 1], x[k + kShift]);
  // From k = 227 the far word wraps to x[0], already replaced by the loop above, so these steps
  // must stay in ascending order.
  for (size_t k = kStateSize - kShift; k < kStateSize - 1; ++k)
    x[k] = Mix(x[k], x[k + 1], x[k + kShift - kStateSize]);
  x[kStateSize - 1] = Mix(x[kStateSize - 1], x[0], x[kShift - 1]);
  for (size_t k = 0; k < kStateSize; ++k) tempered[k] = Temper(x[k]);
  index = 0;
}

}  // namespace engine
