#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "platform/engine/OrderShuffle.h"

namespace {

std::vector<uint32_t> Identity(size_t n) {
  std::vector<uint32_t> v(n);
  std::iota(v.begin(), v.end(), 0u);
  return v;
}

}  // namespace

// A seed names the same component orders as before the shuffle was made cheaper: one generator
// of each kind runs through shuffles of every length in turn (odd and even, short and long,
// and past the length where two places stop sharing a draw), and after each the two orders
// and the draws left are the same.
TEST(OrderShuffle, GivesTheLibraryShufflesPermutationsForASeed) {
  std::vector<size_t> lengths;
  for (size_t n = 0; n <= 64; ++n) lengths.push_back(n);
  for (size_t n : {255u, 256u, 2499u, 2500u, 3145u, 65535u, 65536u, 70001u}) lengths.push_back(n);
  for (uint32_t seed : {0u, 1u, 3u, 5489u, 4294967295u}) {
    std::mt19937 library(seed);
    engine::OrderShuffle ours(seed);
    for (size_t n : lengths) {
      std::vector<uint32_t> expected = Identity(n);
      std::vector<uint32_t> actual = Identity(n);
      std::shuffle(expected.begin(), expected.end(), library);
      ours.Shuffle(std::span<uint32_t>(actual));
      ASSERT_EQ(actual, expected) << "seed " << seed << ", length " << n;
    }
    for (int k = 0; k < 2000; ++k) ASSERT_EQ(ours.Next(), library()) << "seed " << seed;
  }
}

TEST(OrderShuffle, ShufflesPartOfAListInPlace) {
  std::vector<uint32_t> expected = Identity(10);
  std::mt19937 library(9);
  std::shuffle(expected.begin() + 3, expected.begin() + 8, library);
  std::vector<uint32_t> actual = Identity(10);
  engine::OrderShuffle ours(9);
  ours.Shuffle(std::span<uint32_t>(actual).subspan(3, 5));
  EXPECT_EQ(actual, expected);
}
