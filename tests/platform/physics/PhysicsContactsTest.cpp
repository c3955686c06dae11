#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "tests/platform/physics/PhysicsTestScene.h"

namespace engine {
namespace {

using test::AddBox;
using test::AddFallingSphere;
using test::AddGround;
using test::AddSphere;

struct Recorded {
  std::vector<PhysicsCollisionEvent> collisions;
  std::vector<PhysicsTriggerEvent> triggers;
};

// Steps frame by frame, keeping every event (each Step drops the previous frame's).
Recorded RunFrames(PhysicsWorld& world, int frames, float dt = 0.02f) {
  Recorded recorded;
  for (int i = 0; i < frames; ++i) {
    world.Step(dt);
    for (const auto& e : world.CollisionEvents()) recorded.collisions.push_back(e);
    for (const auto& e : world.TriggerEvents()) recorded.triggers.push_back(e);
  }
  return recorded;
}

TEST(PhysicsContactsTest, LandingReportsOneEnterWithImpactVelocityAndUpwardContact) {
  PhysicsWorld world;
  const ColliderId ground = AddGround(world);
  const ColliderId ball = AddFallingSphere(world, {0, 5.5f, 0});
  const Recorded recorded = RunFrames(world, 150);  // falls 5 m, lands, rests

  ASSERT_EQ(recorded.collisions.size(), 1u);
  const PhysicsCollisionEvent& landing = recorded.collisions[0];
  ASSERT_TRUE((landing.a == ball && landing.b == ground) ||
              (landing.a == ground && landing.b == ball));
  // sqrt(2 g h) for a 5 m fall, give or take a step of free fall.
  EXPECT_NEAR(glm::length(landing.relativeVelocity), 9.9f, 0.3f);
  const float ballSide = landing.a == ball ? 1.0f : -1.0f;  // normals point from b to a
  EXPECT_NEAR(landing.relativeVelocity.y * ballSide, -9.9f, 0.3f);
  ASSERT_GE(landing.contactCount, 1);
  EXPECT_NEAR(landing.contacts[0].normal.y * ballSide, 1.0f, 1e-3f);
  EXPECT_NEAR(landing.contacts[0].point.y, 0.0f, 0.05f);
  EXPECT_TRUE(recorded.triggers.empty());
}

TEST(PhysicsContactsTest, StaticAndKinematicContactsAreNotCollisions) {
  PhysicsWorld world;
  AddGround(world);
  AddBox(world, {0, 0.5f, 0}, {1, 1, 1});  // static box resting in the ground's face
  const ColliderId walker = AddSphere(world, {3, 0.5f, 0}, 0.5f);
  BodyDesc kinematic;
  kinematic.isKinematic = true;
  world.AttachBody(walker, kinematic);
  Recorded recorded;
  for (int i = 0; i < 50; ++i) {
    world.SetPose(walker, {3 - 0.1f * float(i), 0.5f, 0}, Quat(1, 0, 0, 0));
    world.Step(0.02f);
    for (const auto& e : world.CollisionEvents()) recorded.collisions.push_back(e);
  }
  EXPECT_TRUE(recorded.collisions.empty());
}

// Pups are kinematic spheres walking the kinematic terrain, in each other's way and past the
// static scenery: Bullet works out contacts only for the pairs that can make news.
TEST(PhysicsContactsTest, PairsWithoutADynamicBodyOrAWatchedTriggerAreNotCollided) {
  PhysicsWorld world;
  ColliderDesc terrain;
  HeightfieldShape field;
  field.size = {40, 40};
  field.samplesX = field.samplesZ = 5;
  field.heights.assign(25, 0.0f);
  terrain.shape = field;
  terrain.layer = 8;
  BodyDesc kinematic;
  kinematic.isKinematic = true;
  world.AttachBody(world.CreateCollider(terrain), kinematic);
  AddBox(world, {0, 0.5f, 0}, {1, 1, 1}, 14);  // static scenery the pups stand against
  for (float x : {0.6f, 1.2f, 3.0f, 3.3f}) {   // the last two in each other's way
    const ColliderId pup = AddSphere(world, {x, 0.2f, 0}, 0.25f);
    world.AttachBody(pup, kinematic);
  }
  world.Step(0.02f);
  EXPECT_EQ(world.NarrowPhasePairCount(), 0);

  struct Case {
    const char* what;
    bool trigger;
    bool body;
    bool dynamic;
    int pairs;  // of those with the terrain, the box and the first two pups, which it overlaps
  };
  const Case cases[] = {
      {"static sphere", false, false, false, 0},   {"kinematic sphere", false, true, false, 0},
      {"static trigger", true, false, false, 3},  // the terrain and the pups: they have bodies
      {"kinematic trigger", true, true, false, 4}, {"dynamic sphere", false, true, true, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ColliderDesc desc;
    desc.shape = SphereShape{Vec3(0.0f), 0.3f};
    desc.position = {0.75f, 0.25f, 0};
    desc.isTrigger = c.trigger;
    const ColliderId added = world.CreateCollider(desc);
    BodyDesc body;
    body.isKinematic = !c.dynamic;
    body.useGravity = false;
    if (c.body) world.AttachBody(added, body);
    world.Step(0.02f);
    EXPECT_EQ(world.NarrowPhasePairCount(), c.pairs);
    world.DestroyCollider(added);
    world.Step(0.02f);
  }
}

class TriggerScene : public ::testing::Test {
 protected:
  void SetUp() override {
    gate = AddBox(world, {0, 1, 0}, {2, 2, 2}, 0, true);
    mover = AddSphere(world, {-5, 1, 0}, 0.5f);
    BodyDesc kinematic;
    kinematic.isKinematic = true;
    world.AttachBody(mover, kinematic);
  }
  // Moves the kinematic mover along x in 0.25 m steps, one fixed step each.
  Recorded MoveTo(float x) {
    Recorded recorded;
    float from = world.GetPosition(mover).x;
    const float step = x > from ? 0.25f : -0.25f;
    while ((x - from) * step > 0) {
      from += step;
      world.SetPose(mover, {from, 1, 0}, Quat(1, 0, 0, 0));
      world.Step(0.02f);
      for (const auto& e : world.TriggerEvents()) recorded.triggers.push_back(e);
      for (const auto& e : world.CollisionEvents()) recorded.collisions.push_back(e);
    }
    return recorded;
  }
  static bool Involves(const PhysicsTriggerEvent& e, ColliderId x, ColliderId y) {
    return (e.a == x && e.b == y) || (e.a == y && e.b == x);
  }
  PhysicsWorld world;
  ColliderId gate, mover;
};

TEST_F(TriggerScene, PassingThroughReportsEnterThenExitAndNoCollision) {
  const Recorded in = MoveTo(0);
  ASSERT_EQ(in.triggers.size(), 1u);
  EXPECT_TRUE(in.triggers[0].entered);
  EXPECT_TRUE(Involves(in.triggers[0], gate, mover));
  const Recorded out = MoveTo(5);
  ASSERT_EQ(out.triggers.size(), 1u);
  EXPECT_FALSE(out.triggers[0].entered);
  EXPECT_TRUE(Involves(out.triggers[0], gate, mover));
  EXPECT_TRUE(in.collisions.empty() && out.collisions.empty());
  EXPECT_NEAR(world.GetPosition(mover).x, 5.0f, 1e-5f);  // a trigger never pushes back
}

TEST_F(TriggerScene, DisablingASideEndsTheOverlapAndEnablingBeginsItAgain) {
  ASSERT_EQ(MoveTo(0).triggers.size(), 1u);
  world.SetEnabled(gate, false);
  Recorded recorded = RunFrames(world, 2);
  ASSERT_EQ(recorded.triggers.size(), 1u);
  EXPECT_FALSE(recorded.triggers[0].entered);
  world.SetEnabled(gate, true);
  recorded = RunFrames(world, 2);
  ASSERT_EQ(recorded.triggers.size(), 1u);
  EXPECT_TRUE(recorded.triggers[0].entered);
  // Destroyed while inside: nobody is left to hear about it.
  world.DestroyCollider(mover);
  EXPECT_TRUE(RunFrames(world, 2).triggers.empty());
}

TEST_F(TriggerScene, StaticCollidersDoNotTriggerAndDynamicOnesDo) {
  AddSphere(world, {0, 1, 0.8f}, 0.3f);  // static, inside the gate: nothing to report
  const ColliderId dropped = AddFallingSphere(world, {0, 6, 0}, 0.3f);  // falls through it
  const Recorded recorded = RunFrames(world, 100);
  ASSERT_EQ(recorded.triggers.size(), 2u);
  EXPECT_TRUE(recorded.triggers[0].entered && Involves(recorded.triggers[0], gate, dropped));
  EXPECT_FALSE(recorded.triggers[1].entered);
  EXPECT_TRUE(Involves(recorded.triggers[1], gate, dropped));
}

}  // namespace
}  // namespace engine
