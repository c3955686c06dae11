// Showing and hiding objects mid-game (a pup's head icon, the fire's flames) allocates nothing
// once warm, also when a component shown or hidden shows or hides another object in turn.

#include <gtest/gtest.h>

#include "platform/engine/World.h"
#include "tests/support/AllocationCounter.h"

namespace {

// Shows and hides its partner with itself.
class Partnered final : public engine::Component {
 public:
  engine::GameObject* partner = nullptr;

 private:
  void OnEnable() override {
    if (partner) partner->SetActive(true);
  }
  void OnDisable() override {
    if (partner) partner->SetActive(false);
  }
};

TEST(Activation, ShowingAndHidingAWarmSubtreeAllocatesNothing) {
  if (!testsupport::kAllocationCounting) GTEST_SKIP() << "allocations are not counted here";
  engine::World world(engine::WorldOptions{3u});  // shuffled order too
  engine::GameObject& flame = world.CreateObject("Flame", false);
  for (int i = 0; i < 3; ++i) flame.AddComponent<Partnered>();
  engine::GameObject& icon = world.CreateObject("Icon", false);
  for (int i = 0; i < 4; ++i) {
    engine::GameObject& part = world.CreateObject("Part");
    part.GetTransform().SetParent(&icon.GetTransform(), false);
    part.AddComponent<Partnered>();
  }
  icon.AddComponent<Partnered>().partner = &flame;
  icon.SetActive(true);
  world.Step(1.0f / 60);
  icon.SetActive(false);  // warm: the first walk of each kind grows its storage
  icon.SetActive(true);
  world.Step(1.0f / 60);

  int allocations = 0;
  for (int frame = 0; frame < 10; ++frame) {  // once a frame, as a head icon comes and goes
    testsupport::BeginCountingAllocations();
    icon.SetActive(false);
    icon.SetActive(true);
    allocations += testsupport::EndCountingAllocations();
    world.Step(1.0f / 60);
  }
  EXPECT_EQ(allocations, 0);
  EXPECT_TRUE(flame.ActiveInHierarchy());
  icon.SetActive(false);
  EXPECT_FALSE(flame.ActiveInHierarchy());
}

}  // namespace
