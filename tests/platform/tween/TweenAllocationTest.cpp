#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/engine/World.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};
}  // namespace

// Counts heap allocations made while `counting` is on, anywhere in this test program.
// g++ flags free() of what it sees come from operator new, though both are ours here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  operator delete(p);
}

namespace engine::tween {
namespace {

TEST(TweenAllocationTest, RunningAndRemakingTweensAllocatesNothingOnceWarm) {
  World world;
  std::vector<Transform*> transforms;
  for (int i = 0; i < 200; ++i) transforms.push_back(&world.CreateObject("Item").GetTransform());
  float value = 0;
  auto setter = [&value](float v) { value = v; };
  Sequence loop = NewSequence();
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

  counting = true;
  for (int frame = 0; frame < 120; ++frame) {
    if (frame % 40 == 0) remake();
    world.Step(1 / 60.0f);
  }
  counting = false;
  EXPECT_EQ(allocations, 0);
  EXPECT_TRUE(loop.IsActive());
}

}  // namespace
}  // namespace engine::tween
