/*
 * Runs a mix of endless, punching and rotating tweens on 200 objects and expects the allocation
 * count to stay at zero while they update, finish, get killed and are made again. Two unmeasured
 * rounds come first, because the first tweens may allocate the storage that later ones reuse. A
 * second test checks that the counter notices a plain heap allocation, since a zero from a dead
 * counter would prove nothing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/World.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"
#include "tests/support/AllocationCounter.h"

namespace engine::tween {
namespace {

TEST(TweenAllocationTest, RunningAndRemakingTweensAllocatesNothingOnceWarm) {
  if (!testsupport::kAllocationCounting) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
  World world;
  std::vector<Transform*> transforms;
  for (int i = 0; i < 200; ++i) transforms.push_back(&world.CreateObject("Item").GetTransform());
  float value = 0;
  auto setter = [&value](float v) { value = v; };
  Sequence loop = NewSequence();
  // One cycle lasts 0.3 + 0.2 = 0.5 s, so the 120 measured frames (2 s) take the sequence through
  // several restarts.
  loop.Append(FromTo(setter, 0.0f, 1.0f, 0.3f)).AppendInterval(0.2f).SetLoops(-1);
  auto remake = [&] {
    for (size_t i = 0; i < transforms.size(); ++i) {
      Transform& t = *transforms[i];
      KillTarget(t);
      if (i % 3 == 0)
        Scale(t, 1.2f, 0.5f).SetLoops(-1, LoopType::Yoyo);
      else if (i % 3 == 1)
        PunchPosition(t, {0, 0.1f, 0}, 0.3f);
      else
        LocalRotateZ(t, 30, 0.4f).SetEase(Ease::OutBack);
    }
  };
  remake();
  for (int frame = 0; frame < 30; ++frame) world.Step(1 / 60.0f);
  remake();  // the pool now holds a slot for every tween a remake kills and makes
  for (int frame = 0; frame < 30; ++frame) world.Step(1 / 60.0f);

  testsupport::BeginCountingAllocations();
  for (int frame = 0; frame < 120; ++frame) {
    // Remakes fall on frames 0, 40 and 80. The 40 frames between them are about 0.67 s, longer
    // than the 0.3 s punches and 0.4 s rotations, so tweens ending by themselves are measured as
    // well as killed ones.
    if (frame % 40 == 0) remake();
    world.Step(1 / 60.0f);
  }
  EXPECT_EQ(testsupport::EndCountingAllocations(), 0);
  EXPECT_TRUE(loop.IsActive());
}

// Guards the measurement itself: a counter that saw nothing would pass every test above.
TEST(TweenAllocationTest, TheCounterSeesAnAllocation) {
  if (!testsupport::kAllocationCounting) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
  testsupport::BeginCountingAllocations();
  auto boxed = std::make_unique<int>(7);
  EXPECT_GE(testsupport::EndCountingAllocations(), 1);
  EXPECT_EQ(*boxed, 7);
}

}  // namespace
}  // namespace engine::tween
