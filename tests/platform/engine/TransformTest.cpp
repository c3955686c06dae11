/*
 * Builds small hierarchies in a World and checks what engine::Transform reports for them: world
 * poses through parents, reparenting, sibling order, lookups and the active state passed down. Two
 * tests share Chain and use WorldPoseVersion to tell whether a kept world pose was renewed. Poses
 * worked out by hand are compared within a tolerance, while the kept-pose test asks for exact
 * equality.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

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

  // The parent's scale of 2 would double the child, so keeping its world pose takes a local scale
  // of 0.5: 2 * 0.5 gives the lossy scale of 1.
  child.GetTransform().SetParent(&parent.GetTransform(), /*keepWorldPose=*/true);
  ExpectNear(child.GetTransform().Position(), {10, 0, 5});
  ExpectNear(child.GetTransform().LossyScale(), {1, 1, 1});

  child.GetTransform().SetParent(nullptr, true);
  child.GetTransform().SetLocalPosition({0, 0, 1});
  // Local (0, 0, 1) is now read in the parent's frame: scaled by 2 to (0, 0, 2), turned by 90
  // degrees to (2, 0, 0), then moved by 10 to (12, 0, 0).
  child.GetTransform().SetParent(&parent.GetTransform(), /*keepWorldPose=*/false);
  ExpectNear(child.GetTransform().Position(), {12, 0, 0});  // forward of a 90-degree yaw is +x
  ExpectNear(parent.GetTransform().InverseTransformPoint(child.GetTransform().Position()),
             {0, 0, 1});
}

// A three-level chain: grandparent > parent > leaf, each with a pose of its own.
struct Chain {
  explicit Chain(engine::World& world)
      : top(world.CreateObject("Top").GetTransform()),
        middle(world.CreateObject("Middle").GetTransform()),
        leaf(world.CreateObject("Leaf").GetTransform()) {
    middle.SetParent(&top, false);
    leaf.SetParent(&middle, false);
  }
  void CopyLocalPoses(const Chain& from) {
    for (auto [to, source] :
         {std::pair{&top, &from.top}, {&middle, &from.middle}, {&leaf, &from.leaf}}) {
      to->SetLocalPosition(source->LocalPosition());
      to->SetLocalRotation(source->LocalRotation());
      to->SetLocalScale(source->LocalScale());
    }
  }
  // References to transforms owned by the world's objects, so the world must outlive the Chain.
  engine::Transform& top;
  engine::Transform& middle;
  engine::Transform& leaf;
};

// The world pose is kept between reads; whatever changes above or on a transform, what it then
// reports is, to the bit, what a chain never read before reports for the same local poses.
TEST(Transform, AKeptWorldPoseFollowsEveryChangeAboveIt) {
  struct Case {
    const char* what;
    void (*change)(Chain&);
  };
  const Case cases[] = {
      {"parent moved",
       [](Chain& c) {
         c.middle.SetLocalPosition({0.3f, -2, 7});
       }},
      {"parent placed in the world",
       [](Chain& c) {
         c.middle.SetPosition({5, 1, -3});
       }},
      {"top turned", [](Chain& c) { c.top.SetLocalRotation(engine::math::Euler(10, 47, -5)); }},
      {"top turned by Euler angles",
       [](Chain& c) {
         c.top.SetLocalEulerAngles({0, 33, 0});
       }},
      {"top rotated in the world",
       [](Chain& c) {
         c.top.Rotate({0, 20, 0}, true);
       }},
      {"parent rotated",
       [](Chain& c) {
         c.middle.Rotate({15, 0, 0});
       }},
      {"top scaled",
       [](Chain& c) {
         c.top.SetLocalScale({2, 0.5f, 3});
       }},
      {"leaf turned in the world",
       [](Chain& c) { c.leaf.SetRotation(engine::math::Euler(0, 0, 30)); }},
      {"leaf moved under the top", [](Chain& c) { c.leaf.SetParent(&c.top, false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::World world;
    Chain kept(world);
    kept.top.SetLocalPosition({1, 2, 3});
    kept.top.SetLocalRotation(engine::math::Euler(0, 90, 0));
    kept.top.SetLocalScale({1.5f, 1.5f, 1.5f});
    kept.middle.SetLocalPosition({0, 1, 2});
    kept.middle.SetLocalRotation(engine::math::Euler(20, 0, 10));
    kept.leaf.SetLocalPosition({0.25f, 0, -1});
    const uint64_t version = kept.leaf.WorldPoseVersion();  // read, so it is kept
    c.change(kept);
    EXPECT_NE(kept.leaf.WorldPoseVersion(), version);

    Chain fresh(world);
    // The last case moves the leaf under the top. The fresh chain needs the same shape, or its
    // leaf would also pass through the middle's pose and differ.
    if (kept.leaf.Parent() == &kept.top) fresh.leaf.SetParent(&fresh.top, false);
    fresh.CopyLocalPoses(kept);
    // Compared without a tolerance: both chains start from the same local values, so even a
    // slightly stale kept pose shows up as a difference.
    EXPECT_EQ(kept.leaf.Position(), fresh.leaf.Position());
    EXPECT_EQ(kept.leaf.Rotation(), fresh.leaf.Rotation());
    EXPECT_EQ(kept.leaf.LossyScale(), fresh.leaf.LossyScale());
  }
}

// Takes the leaf's version after a real move, then writes equal values to the transforms above it
// and switches the leaf off. The version must stay, since none of these steps alters a pose.
TEST(Transform, AWriteOfTheSamePoseChangesNothingBelow) {
  engine::World world;
  Chain chain(world);
  chain.middle.SetLocalPosition({1, 2, 3});
  const uint64_t version = chain.leaf.WorldPoseVersion();
  chain.middle.SetLocalPosition({1, 2, 3});
  chain.top.SetLocalRotation(chain.top.LocalRotation());
  chain.top.SetLocalScale(chain.top.LocalScale());
  chain.leaf.GetGameObject().SetActive(false);
  EXPECT_EQ(chain.leaf.WorldPoseVersion(), version);
}

TEST(Transform, SiblingOrderAndLookups) {
  engine::World world;
  auto& root = world.CreateObject("Root");
  for (const char* n : {"A", "B", "C"})
    world.CreateObject(n).GetTransform().SetParent(&root.GetTransform());
  auto& t = root.GetTransform();
  // A goes from index 0 to the end, so A, B, C becomes B, C, A.
  t.GetChild(0)->SetAsLastSibling();
  EXPECT_EQ(t.GetChild(0)->GetGameObject().Name(), "B");
  EXPECT_EQ(t.GetChild(2)->GetGameObject().Name(), "A");
  EXPECT_EQ(t.GetChild(2)->SiblingIndex(), 2);
  auto& deep = world.CreateObject("Deep");
  // Child 1 is C after the reorder, which puts Deep two levels below Root: out of reach for
  // FindChild, but found by FindDescendant.
  deep.GetTransform().SetParent(t.GetChild(1));
  EXPECT_EQ(t.FindChild("Deep"), nullptr);
  EXPECT_EQ(t.FindDescendant("Deep"), &deep.GetTransform());
}

TEST(Transform, ParentingUnderAnInactiveObjectDeactivates) {
  engine::World world;
  auto& off = world.CreateObject("Off", false);
  auto& go = world.CreateObject("Go");
  EXPECT_TRUE(go.ActiveInHierarchy());
  // Go is not switched off itself: its state in the hierarchy comes from Off, and detaching brings
  // it back without a SetActive call.
  go.GetTransform().SetParent(&off.GetTransform());
  EXPECT_FALSE(go.ActiveInHierarchy());
  go.GetTransform().SetParent(nullptr);
  EXPECT_TRUE(go.ActiveInHierarchy());
}

}  // namespace
