#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/math/MathUtil.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/platform/physics/PhysicsTestScene.h"

namespace engine {
namespace {

using test::AddBox;
using test::AddFallingSphere;
using test::AddGround;
using test::AddSphere;
using test::Simulate;

TEST(PhysicsWorldTest, StepRunsWholeFixedStepsOfScaledTimeUpToTheFrameLimit) {
  PhysicsWorld world;  // 0.02 s steps, at most 3 a frame
  EXPECT_EQ(world.Step(0.01f), 0);
  EXPECT_NEAR(world.InterpolationAlpha(), 0.5f, 1e-4f);
  EXPECT_EQ(world.Step(0.01f), 1);
  EXPECT_EQ(world.Step(0.02f), 1);  // an exact step is never lost to rounding
  EXPECT_EQ(world.Step(0.0f), 0);   // time scale 0: the world stands still
  EXPECT_EQ(world.Step(-1.0f), 0);
  EXPECT_EQ(world.Step(1.0f), 3);  // a long frame is capped and the rest dropped
  EXPECT_LT(world.InterpolationAlpha(), 1.0f);
  EXPECT_EQ(world.Step(0.02f), 1);
  int steps = 0;
  for (int frame = 0; frame < 60; ++frame) steps += world.Step(1.0f / 60.0f);
  EXPECT_NEAR(steps, 50, 1);
}

TEST(PhysicsWorldTest, IdsGoStaleOnDestroyAndSlotsAreReused) {
  PhysicsWorld world;
  const ColliderId first = AddSphere(world, {0, 0, 0}, 1);
  world.DestroyCollider(first);
  EXPECT_FALSE(world.IsValid(first));
  world.DestroyCollider(first);  // twice is harmless
  const ColliderId second = AddSphere(world, {0, 0, 0}, 1);
  EXPECT_EQ(second.index, first.index);
  EXPECT_NE(second, first);
  EXPECT_TRUE(world.IsValid(second));
  EXPECT_EQ(world.ColliderCount(), 1);
  EXPECT_FALSE(world.IsValid(ColliderId{}));
}

// The physics system writes bodies back only while the world counts some dynamic.
TEST(PhysicsWorldTest, DynamicBodiesAreCountedThroughEveryChangeOfMotion) {
  PhysicsWorld world;
  AddGround(world);
  ColliderId sphere;
  const ColliderId field = test::AddLevelHeightfield(world, {0, 0, 0}, 10, 3, 0);
  struct Change {
    const char* what;
    std::function<void()> apply;
    int dynamic;
  };
  const Change changes[] = {
      {"a falling sphere",
       [&] {
         sphere = AddFallingSphere(world, {0, 2, 0});
       },
       1},
      {"made kinematic", [&] { world.SetKinematic(sphere, true); }, 0},
      {"dynamic again", [&] { world.SetKinematic(sphere, false); }, 1},
      {"made a trigger", [&] { world.SetTrigger(sphere, true); }, 1},
      {"rescaled",
       [&] {
         world.SetScale(sphere, {2, 2, 2});
       },
       1},
      {"disabled", [&] { world.SetEnabled(sphere, false); }, 1},
      {"body taken off", [&] { world.DetachBody(sphere); }, 0},
      {"a body on the heightfield", [&] { world.AttachBody(field, BodyDesc{}); }, 0},
      {"body put back", [&] { world.AttachBody(sphere, BodyDesc{}); }, 1},
      {"destroyed", [&] { world.DestroyCollider(sphere); }, 0},
      {"its slot taken by a standing one",
       [&] {
         AddSphere(world, {0, 2, 0}, 1);
       },
       0},
  };
  for (const Change& change : changes) {
    change.apply();
    EXPECT_EQ(world.DynamicBodyCount(), change.dynamic) << change.what;
  }
}

TEST(PhysicsWorldTest, DynamicSphereFallsAndRestsOnABoxGround) {
  PhysicsWorld world;
  AddGround(world);
  const ColliderId ball = AddFallingSphere(world, {0, 5, 0});
  Simulate(world, 0.5f);
  EXPECT_LT(world.GetPosition(ball).y, 4.0f);
  EXPECT_LT(world.GetVelocity(ball).y, -3.0f);
  Simulate(world, 3.0f);
  EXPECT_NEAR(world.GetPosition(ball).y, 0.5f, 0.03f);
  EXPECT_NEAR(glm::length(world.GetVelocity(ball)), 0.0f, 0.05f);
}

TEST(PhysicsWorldTest, DynamicBoxLandsOnAHeightfieldAtTheGroundHeight) {
  PhysicsWorld world;
  HeightfieldShape field;
  field.size = {40, 40};
  field.samplesX = 5;
  field.samplesZ = 5;
  field.heights.assign(25, 1.0f);
  field.heights[2 * 5 + 2] = 3.0f;  // a gentle mound in the middle, 3 m high at its top
  ColliderDesc desc;
  desc.shape = field;
  desc.layer = 8;
  world.CreateCollider(desc);

  ColliderDesc crate;
  crate.shape = BoxShape{Vec3(0.0f), Vec3(1.0f)};
  crate.position = {15, 6, -15};  // above the flat part
  const ColliderId flat = world.CreateCollider(crate);
  world.AttachBody(flat);
  crate.shape = SphereShape{Vec3(0.0f), 0.5f};
  crate.position = {0, 8, 0};  // on the top of the mound
  const ColliderId top = world.CreateCollider(crate);
  world.AttachBody(top);
  Simulate(world, 3.0f);
  EXPECT_NEAR(world.GetPosition(flat).y, 1.5f, 0.05f);
  // It may roll off the tip; it never sinks below the surface there.
  EXPECT_GT(world.GetPosition(top).y, 1.45f);
  EXPECT_LT(world.GetPosition(top).y, 3.55f);
}

// Logs split from a felled tree land at two to three metres a second, turning. Bullet's
// discrete contact with the ground's triangles comes a step late for such a thin box, deep
// enough that its normal flips and the log sinks out of the world; a fan of landings in every
// direction over the grid catches that.
TEST(PhysicsWorldTest, ThinPiecesLandingTurningStayOnTheHeightfield) {
  PhysicsWorld world;
  HeightfieldShape field;
  field.size = {60, 60};
  field.samplesX = field.samplesZ = 61;
  field.heights.assign(61 * 61, 0.0f);
  ColliderDesc ground;
  ground.shape = field;
  ground.layer = 8;
  BodyDesc kinematic;
  kinematic.isKinematic = true;
  world.AttachBody(world.CreateCollider(ground), kinematic);

  std::vector<ColliderId> pieces;
  for (int i = 0; i < 48; ++i) {
    const float yaw = glm::radians(7.5f * float(i));
    const Vec3 outward(std::sin(yaw), 0, std::cos(yaw));
    ColliderDesc piece;
    piece.shape = BoxShape{Vec3(0.0f), Vec3(0.46f, 0.17f, 0.17f)};
    piece.position = {-24.0f + 7.1f * float(i % 7), 0.35f, -24.0f + 7.3f * float(i / 7)};
    piece.rotation = glm::angleAxis(yaw * 3.0f, Vec3(0, 1, 0));
    const ColliderId id = world.CreateCollider(piece);
    BodyDesc body;
    body.mass = 1.5f;
    world.AttachBody(id, body);
    world.SetVelocity(id, outward * 0.9f + Vec3(0, -2.3f - 0.02f * float(i % 5), 0));
    world.SetAngularVelocity(id, glm::cross(Vec3(0, 1, 0), outward) * 0.35f);
    pieces.push_back(id);
  }
  Simulate(world, 2.0f);
  int sunk = 0;
  for (ColliderId id : pieces) sunk += world.GetPosition(id).y < 0.05f;
  EXPECT_EQ(sunk, 0);
}

TEST(PhysicsWorldTest, BodyCentreOffsetAndRotationComeBackAsTheOwnerPose) {
  PhysicsWorld world;
  AddGround(world);
  ColliderDesc desc;
  desc.shape = BoxShape{{0, 0.5f, 0}, {1, 1, 1}};  // owner origin at the box's bottom
  desc.position = {3, 2, 0};
  desc.rotation = math::Euler(0, 30, 0);
  const ColliderId box = world.CreateCollider(desc);
  world.AttachBody(box);
  EXPECT_NEAR(world.GetPosition(box).y, 2.0f, 1e-5f);
  Simulate(world, 2.0f);
  EXPECT_NEAR(world.GetPosition(box).y, 0.0f, 0.03f);
  EXPECT_NEAR(world.GetPosition(box).x, 3.0f, 0.03f);
  EXPECT_NEAR(math::EulerAngles(world.GetRotation(box)).y, 30.0f, 0.5f);
}

TEST(PhysicsWorldTest, GravityImpulseKinematicAndCollisionSwitches) {
  PhysicsWorld world;
  AddGround(world);
  const ColliderId ball = AddFallingSphere(world, {0, 3, 0});
  world.SetUseGravity(ball, false);
  world.SetMass(ball, 2.0f);
  world.AddForce(ball, {4, 0, 0}, ForceMode::Impulse);
  EXPECT_NEAR(world.GetVelocity(ball).x, 2.0f, 1e-4f);  // impulse / mass, at once
  Simulate(world, 1.0f);
  EXPECT_NEAR(world.GetPosition(ball).y, 3.0f, 1e-3f);
  EXPECT_NEAR(world.GetPosition(ball).x, 2.0f, 0.02f);

  world.SetKinematic(ball, true);
  EXPECT_TRUE(world.IsKinematic(ball));
  const float before = world.GetPosition(ball).x;
  world.SetPose(ball, {before + 3, 3, 0}, Quat(1, 0, 0, 0));
  world.Step(0.02f);
  EXPECT_NEAR(world.GetPosition(ball).x, before + 3, 1e-5f);
  EXPECT_NEAR(world.GetVelocity(ball).x, 150.0f, 0.1f);  // 3 m in one step, as it swept there

  world.SetKinematic(ball, false);  // starts at rest
  world.SetUseGravity(ball, true);
  world.SetDetectCollisions(ball, false);
  Simulate(world, 1.5f);
  EXPECT_LT(world.GetPosition(ball).y, -1.0f);  // fell through the ground
  // Queries still see a body that does not collide.
  std::array<ColliderId, 2> out;
  EXPECT_EQ(world.OverlapSphere(world.GetPosition(ball), 0.1f, LayerMask{1}, out), 1);
}

TEST(PhysicsWorldTest, KinematicBodyFollowsItsPoseAndPushesDynamicOnes) {
  PhysicsWorld world;
  AddGround(world);
  ColliderDesc paddle;
  paddle.shape = BoxShape{Vec3(0.0f), {0.5f, 1, 3}};
  paddle.position = {-2, 0.5f, 0};
  const ColliderId pusher = world.CreateCollider(paddle);
  BodyDesc kinematic;
  kinematic.isKinematic = true;
  world.AttachBody(pusher, kinematic);
  ColliderDesc crate;
  crate.shape = BoxShape{Vec3(0.0f), Vec3(1.0f)};
  crate.position = {0, 0.5f, 0};
  const ColliderId box = world.CreateCollider(crate);
  world.AttachBody(box);
  Simulate(world, 0.5f);
  for (int i = 0; i < 100; ++i) {  // 2 m/s for 2 s
    world.SetPose(pusher, {-2 + 0.04f * float(i + 1), 0.5f, 0}, Quat(1, 0, 0, 0));
    world.Step(0.02f);
  }
  EXPECT_NEAR(world.GetPosition(pusher).x, 2.0f, 1e-4f);
  EXPECT_GT(world.GetPosition(box).x, 2.4f);  // shoved ahead of the paddle's face

  // Disabled, moved far and enabled again, it appears there rather than sweeping across.
  world.SetEnabled(pusher, false);
  world.SetPose(pusher, {40, 0.5f, 0}, Quat(1, 0, 0, 0));
  world.SetEnabled(pusher, true);
  world.Step(0.02f);
  EXPECT_NEAR(glm::length(world.GetVelocity(pusher)), 0.0f, 1e-3f);
}

TEST(PhysicsWorldTest, IgnoredPairAndLayerMatrixLetBodiesPassThrough) {
  PhysicsWorld world;
  const ColliderId ground = AddGround(world);
  const ColliderId ignored = AddFallingSphere(world, {0, 2, 0});
  const ColliderId other = AddFallingSphere(world, {5, 2, 0});
  world.IgnoreCollision(ignored, ground);
  EXPECT_TRUE(world.IsIgnoringCollision(ground, ignored));
  const ColliderId crossLayer = AddFallingSphere(world, {-5, 2, 0});
  world.SetLayer(crossLayer, 3);
  world.SetLayerCollision(3, 8, false);
  EXPECT_FALSE(world.LayersCollide(8, 3));
  Simulate(world, 1.5f);
  EXPECT_LT(world.GetPosition(ignored).y, -1.0f);
  EXPECT_LT(world.GetPosition(crossLayer).y, -1.0f);
  EXPECT_NEAR(world.GetPosition(other).y, 0.5f, 0.03f);

  // Ignoring a pair already in contact drops it; the body falls from rest.
  world.IgnoreCollision(other, ground);
  Simulate(world, 1.0f);
  EXPECT_LT(world.GetPosition(other).y, -1.0f);

  // Undoing it works again, and a destroyed partner leaves no trace.
  world.SetPose(other, {5, 2, 0}, Quat(1, 0, 0, 0));
  world.SetVelocity(other, Vec3(0.0f));
  world.IgnoreCollision(other, ground, false);
  Simulate(world, 2.0f);
  EXPECT_NEAR(world.GetPosition(other).y, 0.5f, 0.03f);
  world.DestroyCollider(ignored);
  EXPECT_FALSE(world.IsIgnoringCollision(ground, other));
}

}  // namespace
}  // namespace engine
