#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "Probe.h"

using enginetest::Probe;

TEST(Ref, ReadsEmptyOnceTheTargetIsDestroyedEvenWhenItsSlotIsReused) {
  engine::World world;
  auto& a = world.CreateObject("A");
  engine::Ref<engine::GameObject> ref(a);
  const uint64_t oldId = a.InstanceId();
  world.Destroy(a);
  world.FlushDestroyed();
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_TRUE(ref.IsAssigned());
  // The next object takes the freed slot but never the old identity.
  auto& b = world.CreateObject("B");
  EXPECT_NE(b.InstanceId(), oldId);
  EXPECT_FALSE(ref);
}

TEST(Ref, ComponentRefEmptiesWhenOnlyTheComponentIsDestroyed) {
  engine::World world;
  auto& go = world.CreateObject("A");
  engine::Ref<Probe> probe(go.AddComponent<Probe>());
  engine::Ref<engine::Component> base = probe;
  EXPECT_EQ(base.Get(), probe.Get());
  world.Destroy(*probe);
  EXPECT_EQ(go.GetComponent<Probe>(), nullptr);  // marked at once for look-ups
  world.Step(0.016f);
  EXPECT_FALSE(probe);
  EXPECT_FALSE(base);
}

TEST(Ref, IdentitiesAreUniqueAcrossManyCreateDestroyCycles) {
  engine::World world;
  std::set<uint64_t> seen;
  for (int i = 0; i < 200; ++i) {
    auto& go = world.CreateObject("X");
    EXPECT_TRUE(seen.insert(go.InstanceId()).second);
    world.Destroy(go);
    world.FlushDestroyed();
  }
}

// Look-ups are inlined at every read: they must follow the table as it grows and reuses slots.
TEST(Ref, ResolvesThroughTheTablesGrowthAndItsReusedSlots) {
  engine::World world;
  auto& first = world.CreateObject("First");
  engine::Ref<engine::GameObject> firstRef(first);
  std::vector<engine::Ref<engine::GameObject>> many;
  for (int i = 0; i < 5000; ++i) many.emplace_back(&world.CreateObject("Many"));
  EXPECT_EQ(firstRef.Get(), &first);
  EXPECT_EQ(many.back()->Name(), "Many");
  for (auto& ref : many) world.Destroy(*ref);
  world.FlushDestroyed();
  for (const auto& ref : many) EXPECT_FALSE(ref);
  auto& again = world.CreateObject("Again");  // takes a freed slot, under a new identity
  EXPECT_EQ(engine::Ref<engine::GameObject>(again).Get(), &again);
  EXPECT_EQ(firstRef.Get(), &first);
}
