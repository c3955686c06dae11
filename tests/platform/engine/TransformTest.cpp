#include <gtest/gtest.h>

#include "platform/engine/World.h"
#include "platform/math/MathUtil.h"

namespace {

void ExpectNear(engine::Vec3 a, engine::Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, WorldPoseFollowsParentChainAndSetParentKeepsOrResetsIt) {
  engine::World world;
  auto& parent = world.CreateObject("P");
  auto& child = world.CreateObject("C");
  parent.GetTransform().SetPosition({10, 0, 0});
  parent.GetTransform().SetRotation(engine::math::Euler(0, 90, 0));
  parent.GetTransform().SetLocalScale({2, 2, 2});
  child.GetTransform().SetPosition({10, 0, 5});

  child.GetTransform().SetParent(&parent.GetTransform(), /*keepWorldPose=*/true);
  ExpectNear(child.GetTransform().Position(), {10, 0, 5});
  ExpectNear(child.GetTransform().LossyScale(), {1, 1, 1});

  child.GetTransform().SetParent(nullptr, true);
  child.GetTransform().SetLocalPosition({0, 0, 1});
  child.GetTransform().SetParent(&parent.GetTransform(), /*keepWorldPose=*/false);
  ExpectNear(child.GetTransform().Position(), {12, 0, 0});  // forward of a 90-degree yaw is +x
  ExpectNear(parent.GetTransform().InverseTransformPoint(child.GetTransform().Position()), {0, 0, 1});
}

TEST(Transform, SiblingOrderAndLookups) {
  engine::World world;
  auto& root = world.CreateObject("Root");
  for (const char* n : {"A", "B", "C"})
    world.CreateObject(n).GetTransform().SetParent(&root.GetTransform());
  auto& t = root.GetTransform();
  t.GetChild(0)->SetAsLastSibling();
  EXPECT_EQ(t.GetChild(0)->GetGameObject().Name(), "B");
  EXPECT_EQ(t.GetChild(2)->GetGameObject().Name(), "A");
  EXPECT_EQ(t.GetChild(2)->SiblingIndex(), 2);
  auto& deep = world.CreateObject("Deep");
  deep.GetTransform().SetParent(t.GetChild(1));
  EXPECT_EQ(t.FindChild("Deep"), nullptr);
  EXPECT_EQ(t.FindDescendant("Deep"), &deep.GetTransform());
}

TEST(Transform, ParentingUnderAnInactiveObjectDeactivates) {
  engine::World world;
  auto& off = world.CreateObject("Off", false);
  auto& go = world.CreateObject("Go");
  EXPECT_TRUE(go.ActiveInHierarchy());
  go.GetTransform().SetParent(&off.GetTransform());
  EXPECT_FALSE(go.ActiveInHierarchy());
  go.GetTransform().SetParent(nullptr);
  EXPECT_TRUE(go.ActiveInHierarchy());
}

}  // namespace
