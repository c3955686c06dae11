// Once warm, a frame of the gameplay scene (the family following Mama, the fire, the HUD, the
// clock, chatter) allocates nothing: per-frame work reuses what it made earlier. The autosave
// every 10 s of real time writes a record and is left out of the measured stretch. Counted at
// the heap's entry, so the physics, navigation and storage libraries count too; as shipped and
// with the family grown over five nights to 64 visible pups.

#include <gtest/gtest.h>

#include "actions/CampfireWarmthController.h"
#include "core/Sfx.h"
#include "core/SfxLibrary.h"
#include "family/FamilyRuntimeManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/engine/World.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/ReturningPlayer.h"

namespace {

using Quillmere::Recovered::CampfireWarmthController;
using Quillmere::Recovered::FamilyRuntimeManager;

class SteadyFrame : public testing::TestWithParam<int> {};  // nights the family has grown

TEST_P(SteadyFrame, AWarmGameplayFrameAllocatesNothing) {
  if (!testsupport::kAllocationCounting)
    GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
  engine::World world(engine::WorldOptions{1u});
  bwtest::StoreTutorialDone();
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

// The fire running low and then going out in warm frames: its warning line shows its longest
// texts for the first time, its cues sound and the temperature label counts down.
TEST(SteadyFrameFire, TheFireRunningLowAndGoingOutAllocatesNothing) {
  if (!testsupport::kAllocationCounting)
    GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
  engine::World world(engine::WorldOptions{1u});
  ASSERT_TRUE(world.LoadScene("RealGame")) << world.LastSceneError();
  for (int i = 0; i < 610; ++i) world.Step(1.0f / 60);  // past the first autosave
  auto* fire = world.FindFirstObjectByType<CampfireWarmthController>();
  ASSERT_NE(fire, nullptr);
  const Quillmere::FireConfig& config = *fire->config;
  ASSERT_GT(config.decayPerSecDay, 0);
  // The sound service makes its voices as sounds first need them: both cues played once, and
  // heard to their end, leave it as a longer game would.
  const Quillmere::SfxLibrary* bank = Quillmere::Sfx::Library();
  ASSERT_NE(bank, nullptr);
  Quillmere::Sfx::PlayUI(bank->uiHint);
  Quillmere::Sfx::PlayUI(bank->stgFail);
  for (int i = 0; i < 240; ++i) world.Step(1.0f / 60);
  world.GetSystem<engine::AudioSystem>().GetNullDevice()->ClearPlayed();
  const float aFewFrames = config.decayPerSecDay * 0.05f;
  int allocations = 0;
  auto runUntil = [&](int32_t state) {
    for (int i = 0; i < 120 && fire->WarningState() != state; ++i) {
      testsupport::BeginCountingAllocations();
      world.Step(1.0f / 60);
      allocations += testsupport::EndCountingAllocations();
    }
  };
  fire->RestoreLevel(config.minWarmLevel + aFewFrames);
  runUntil(CampfireWarmthController::Cold);
  EXPECT_EQ(fire->WarningState(), CampfireWarmthController::Cold);
  fire->RestoreLevel(aFewFrames);
  runUntil(CampfireWarmthController::Out);
  EXPECT_EQ(fire->WarningState(), CampfireWarmthController::Out);
  EXPECT_EQ(allocations, 0);
  EXPECT_GE(world.GetSystem<engine::AudioSystem>().GetNullDevice()->Played().size(), 2u)
      << "both cues sounded";
}

}  // namespace
