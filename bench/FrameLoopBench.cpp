// The frame loop's own cost: one frame of a world whose components do almost nothing, so what is
// measured is the engine's per-component overhead (both update passes, order, bookkeeping).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/engine/World.h"

namespace {

class Tick final : public engine::Component {
 public:
  uint64_t count = 0;

 private:
  void Update() override { ++count; }
};

constexpr int kObjects = 1000;

// Arguments: components per object (1000 in all), and whether component order is shuffled.
void BM_FrameOf1000TrivialComponents(benchmark::State& state) {
  const int perObject = static_cast<int>(state.range(0));
  engine::WorldOptions options;
  if (state.range(1) != 0) options.orderSeed = 7;
  engine::World world(options);
  std::vector<Tick*> ticks;
  for (int i = 0; i < kObjects / perObject; ++i) {
    engine::GameObject& go = world.CreateObject("Tick");
    for (int k = 0; k < perObject; ++k) ticks.push_back(&go.AddComponent<Tick>());
  }
  world.Step(1.0f / 60);  // Starts run in the first frame; measure the steady state
  for (auto _ : state) world.Step(1.0f / 60);
  uint64_t total = 0;
  for (const Tick* t : ticks) total += t->count;
  if (total != uint64_t(state.iterations() + 1) * ticks.size())
    state.SkipWithError("missed updates");
  // Seconds per component per frame: shown with an SI prefix ("12n" is 12 ns).
  state.counters["per_component"] =
      benchmark::Counter(double(ticks.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                   benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOf1000TrivialComponents)
    ->ArgsProduct({{1, 10}, {0, 1}})
    ->ArgNames({"perObject", "shuffled"});

}  // namespace
