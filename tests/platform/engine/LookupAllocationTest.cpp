// Looking objects up by type or name (a sound placed around the listener, a menu finding its
// panel) allocates nothing, so a component may do it in a warm frame; and the walk keeps scene
// order: loaded scenes in load order, the persistent scene last, each object before its children.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/World.h"
#include "tests/support/AllocationCounter.h"

namespace {

class Marker final : public engine::Component {};

TEST(Lookup, FindingByTypeOrNameWalksInSceneOrderAndAllocatesNothing) {
  engine::World world;
  engine::Scene& first = world.CreateScene("First");
  engine::Scene& second = world.CreateScene("Second");
  auto make = [&](engine::Scene& scene, const char* name, engine::GameObject* parent) {
    engine::GameObject& go = world.CreateObject(name, true, &scene);
    if (parent) go.GetTransform().SetParent(&parent->GetTransform(), false);
    return &go;
  };
  engine::GameObject* a = make(first, "A", nullptr);
  engine::GameObject* a1 = make(first, "A1", a);
  make(first, "A1a", a1);
  engine::GameObject* a2 = make(first, "A2", a);
  engine::GameObject* b = make(second, "B", nullptr);
  engine::GameObject* b1 = make(second, "B1", b);
  engine::GameObject* kept = make(second, "Kept", nullptr);
  world.DontDestroyOnLoad(*kept);
  for (engine::GameObject* go : {a2, b1, kept}) go->AddComponent<Marker>();
  world.Step(1.0f / 60);

  std::vector<std::string> order;
  world.VisitObjects([&](engine::GameObject& go) {
    order.push_back(go.Name());
    return true;
  });
  EXPECT_EQ(order, (std::vector<std::string>{"A", "A1", "A1a", "A2", "B", "B1", "Kept"}));
  std::vector<std::string> markers;
  for (Marker* m : world.FindObjectsByType<Marker>()) markers.push_back(m->GetGameObject().Name());
  EXPECT_EQ(markers, (std::vector<std::string>{"A2", "B1", "Kept"}));

  if (!testsupport::kAllocationCounting) GTEST_SKIP() << "allocations are not counted here";
  testsupport::BeginCountingAllocations();
  Marker* firstMarker = world.FindFirstObjectByType<Marker>();
  engine::GameObject* byName = world.FindObjectByName("B1");
  engine::GameObject* last = world.FindObjectByName("Kept");
  engine::GameObject* none = world.FindObjectByName("Nobody");
  EXPECT_EQ(testsupport::EndCountingAllocations(), 0);
  ASSERT_NE(firstMarker, nullptr);
  EXPECT_EQ(&firstMarker->GetGameObject(), a2);
  EXPECT_EQ(byName, b1);
  EXPECT_EQ(last, kept);
  EXPECT_EQ(none, nullptr);
}

}  // namespace
