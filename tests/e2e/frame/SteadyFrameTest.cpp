// Once warm, a frame of the gameplay scene (the family following Mama, the fire, the HUD, the
// clock, chatter) allocates nothing: per-frame work reuses what it made earlier. The autosave
// every 10 s of real time writes a record and is left out of the measured stretch. Counted at
// the heap's entry, so the physics, navigation and storage libraries count too; as shipped and
// with the family grown over five nights to 64 visible pups.

#include <gtest/gtest.h>

#include "family/FamilyRuntimeManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/engine/World.h"
#include "tests/support/AllocationCounter.h"

namespace {

using Quillmere::Recovered::FamilyRuntimeManager;

class SteadyFrame : public testing::TestWithParam<int> {};  // nights the family has grown

TEST_P(SteadyFrame, AWarmGameplayFrameAllocatesNothing) {
  if (!testsupport::kAllocationCounting)
    GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
  engine::World world(engine::WorldOptions{1u});
  ASSERT_TRUE(world.LoadScene("RealGame")) << world.LastSceneError();
  world.Step(1.0f / 60);
  auto* family = world.FindFirstObjectByType<FamilyRuntimeManager>();
  ASSERT_NE(family, nullptr);
  for (int night = 0; night < GetParam(); ++night) family->BeginDay(family->LastGrowthDay() + 1);
  if (GetParam() == 5) {
    ASSERT_EQ(family->VisiblePups(), 64);
  }
  for (int i = 0; i < 610; ++i) world.Step(1.0f / 60);  // past the first autosave
  // The null device's record of started sounds is test bookkeeping, not a frame's work: emptied
  // (keeping its storage) so its growth never lands in the measured stretch.
  world.GetSystem<engine::AudioSystem>().GetNullDevice()->ClearPlayed();
  int worst = 0;
  for (int i = 0; i < 520; ++i) {  // the 8.7 s up to the next autosave
    testsupport::BeginCountingAllocations();
    world.Step(1.0f / 60);
    worst = std::max(worst, testsupport::EndCountingAllocations());
  }
  EXPECT_EQ(worst, 0);
}

INSTANTIATE_TEST_SUITE_P(AsShippedAndGrown, SteadyFrame, testing::Values(0, 5));

}  // namespace
