#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/detail/SampleBlocks.h"

namespace engine::detail {
namespace {

struct Filled {
  std::shared_ptr<int16_t> samples;
  size_t count;
  int16_t seed;
};

Filled Fill(size_t count, int16_t seed) {
  Filled f{AllocateSamples(count), count, seed};
  for (size_t i = 0; i < count; ++i) f.samples.get()[i] = int16_t(seed + int16_t(i * 31));
  return f;
}

bool Intact(const Filled& f) {
  for (size_t i = 0; i < f.count; ++i)
    if (f.samples.get()[i] != int16_t(f.seed + int16_t(i * 31))) return false;
  return true;
}

// Buffers share blocks, so one written past its end, or handed out twice, shows in its neighbour.
TEST(SampleBlocks, BuffersNeverOverlapWhateverTheirSizesAndLifetimes) {
  // Sizes around the block's edge and beyond it, a single sample, odd counts.
  const size_t sizes[] = {1, 3, 4'000, 100'003, 524'287, 524'288, 524'289, 1'500'000, 7, 300'001};
  std::vector<Filled> live;
  int16_t seed = 1;
  for (size_t count : sizes) live.push_back(Fill(count, seed++));
  // Freeing every other one frees nothing the rest still use.
  for (size_t i = 0; i < live.size(); i += 2) live[i].samples.reset();
  std::erase_if(live, [](const Filled& f) { return !f.samples; });
  for (size_t count : sizes) live.push_back(Fill(count, seed++));
  for (const Filled& f : live) EXPECT_TRUE(Intact(f)) << f.count << " samples, seed " << f.seed;

  // Once every buffer is gone, new ones still come.
  live.clear();
  const Filled after = Fill(1'000, 99);
  EXPECT_TRUE(Intact(after));
}

}  // namespace
}  // namespace engine::detail
