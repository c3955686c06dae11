// Queries and steps of a warmed-up world allocate nothing: counted through the global
// allocation functions and Bullet's own allocator hook.

#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/platform/physics/PhysicsTestScene.h"
#include "tests/support/AllocationCounter.h"

namespace {
// Bullet's own allocations count too.
void* BulletAlloc(size_t size) {
  testsupport::NoteAllocation();
  return std::malloc(size);
}
void BulletFree(void* p) {
  std::free(p);
}
constexpr bool kCounting = testsupport::kAllocationCounting;
}  // namespace

namespace engine {
namespace {

// Counts Bullet's allocations for the test's whole life: its world is gone before the hook is.
class PhysicsAllocationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kCounting) GTEST_SKIP() << "allocation counting is off under AddressSanitizer";
    btAlignedAllocSetCustom(BulletAlloc, BulletFree);
  }
  void TearDown() override { btAlignedAllocSetCustom(nullptr, nullptr); }
};

PhysicsSettings Weightless() {
  PhysicsSettings settings;
  settings.gravity = Vec3(0.0f);
  return settings;
}

using test::AddBox;
using test::AddFallingSphere;
using test::AddGround;
using test::AddSphere;

TEST_F(PhysicsAllocationTest, WarmQueriesAndStepsDoNotAllocate) {
  PhysicsWorld world;
  AddGround(world);
  test::AddLevelHeightfield(world, {30, 0, 0}, 20, 9, 0.5f);
  for (int i = 0; i < 20; ++i)
    AddBox(world, {float(i % 5) * 3, 1, float(i / 5) * 3}, {1, 2, 1}, 14);
  for (int i = 0; i < 10; ++i) AddSphere(world, {-10, 1, float(i) * 2}, 0.5f, 17);
  const ColliderId trigger = AddBox(world, {0, 1, -10}, {2, 2, 2}, 0, true);
  for (int i = 0; i < 5; ++i) AddFallingSphere(world, {float(i), 4, -10}, 0.3f);
  (void)trigger;

  std::array<ColliderId, 32> overlap;
  std::array<PhysicsRayHit, 16> hits;
  const LayerMask all{~0u};
  auto frame = [&] {
    world.Step(0.02f);
    for (int i = 0; i < 10; ++i) {
      world.Raycast({-20, 1, float(i)}, {1, 0, 0}, 60, all);
      world.RaycastAll({-20, 1, float(i)}, {1, 0, 0}, 60, all, hits);
      world.OverlapBox({float(i), 1.5f, 3}, {1.5f, 1.3f, 1.5f}, Quat(1, 0, 0, 0),
                       LayerMask::Of({14, 16, 17, 19}), overlap);
      world.OverlapSphere({30, 0.5f, float(i)}, 1, LayerMask::Of({8}), overlap);
      world.Raycast({30, 50, float(i)}, {0, -1, 0}, 100, LayerMask::Of({8}));
    }
  };
  for (int i = 0; i < 60; ++i) frame();  // warm up: contacts made, buffers grown
  testsupport::BeginCountingAllocations();
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(testsupport::EndCountingAllocations(), 0);
}

TEST_F(PhysicsAllocationTest, GameQueriesAndFixedStepsThroughTheEngineDoNotAllocate) {
  World world;
  for (int i = 0; i < 12; ++i) {
    GameObject& wall = world.CreateObject("Wall", false);
    wall.SetLayer(14);
    wall.GetTransform().SetPosition({float(i % 4) * 3, 1, float(i / 4) * 3});
    wall.AddComponent<BoxCollider>().SetSize({1, 2, 1});
    wall.SetActive(true);
  }
  for (int i = 0; i < 4; ++i) {
    GameObject& ball = world.CreateObject("Ball", false);
    ball.GetTransform().SetPosition({float(i) * 3 + 1.5f, 3, 1.5f});
    ball.AddComponent<SphereCollider>().SetRadius(0.4f);
    ball.AddComponent<Rigidbody>();
    ball.SetActive(true);
  }
  PhysicsSystem& physics = world.GetSystem<PhysicsSystem>();
  std::array<Collider*, 32> overlap;
  std::array<RaycastHit, 8> hits;
  auto frame = [&] {
    physics.EarlyUpdate(world);
    physics.FixedUpdate(world, 0.02f);
    for (int i = 0; i < 10; ++i) {
      Physics::OverlapBox({float(i), 1.45f, 3}, {1.5f, 1.3f, 1.5f}, Quat(1, 0, 0, 0),
                          LayerMask::Of({14, 16, 17, 19}), overlap);
      Physics::Raycast({-5, 1, float(i)}, {1, 0, 0}, 30);
      Physics::RaycastAll({-5, 1, float(i)}, {1, 0, 0}, 30, Physics::kAllLayers, hits);
    }
  };
  for (int i = 0; i < 60; ++i) frame();
  testsupport::BeginCountingAllocations();
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(testsupport::EndCountingAllocations(), 0);
}

// A world long quiet (nothing dynamic, no pair: its steps skip the solver and the islands) whose
// first pair comes in a warm frame: a body walking into a trigger.
TEST_F(PhysicsAllocationTest, AQuietWorldsFirstPairDoesNotAllocate) {
  PhysicsWorld world;
  AddGround(world);
  for (int i = 0; i < 8; ++i) AddBox(world, {float(i) * 3, 1, 6}, {1, 2, 1}, 14);
  AddBox(world, {0, 1, -6}, {2, 2, 2}, 0, true);
  const ColliderId walker = AddSphere(world, {0, 0.5f, 0}, 0.4f);
  BodyDesc kinematic;
  kinematic.isKinematic = true;
  world.AttachBody(walker, kinematic);
  float z = 0;
  size_t triggerEvents = 0;
  auto frame = [&](float dz) {
    z += dz;
    world.SetPose(walker, {0, 0.5f, z}, Quat(1, 0, 0, 0));
    world.Step(0.02f);
    triggerEvents += world.TriggerEvents().size();
  };
  for (int i = 0; i < 60; ++i) frame(i % 2 ? 0.01f : -0.01f);  // warm, and quiet
  ASSERT_EQ(world.NarrowPhasePairCount(), 0);
  testsupport::BeginCountingAllocations();
  for (int i = 0; i < 100; ++i) frame(-0.1f);  // into the trigger and through it
  EXPECT_EQ(testsupport::EndCountingAllocations(), 0);
  EXPECT_EQ(triggerEvents, 2u);  // in, and out again
}

// More bounds overlapping than ever before in a warm world (the family walking in among the
// trees' triggers) finds room for the pairs already there.
TEST_F(PhysicsAllocationTest, MorePairsThanEverBeforeDoNotAllocate) {
  PhysicsWorld world(Weightless());
  // Rows of triggers and of bodies in turn, far apart at first.
  std::vector<ColliderId> board;
  for (int k = 0; k < 32; ++k) {
    const Vec3 away(float(k) * 5, 5, 0);
    board.push_back((k / 4) % 2 ? AddFallingSphere(world, away)
                                : AddSphere(world, away, 0.5f, 0, true));
  }
  world.Step(0.02f);
  world.Step(0.02f);  // warm, and no two bounds overlap
  // A checkerboard standing up: diagonal neighbours' bounds overlap while the spheres stay
  // apart (1.13 m between centres), so every trigger and body next to each other is a pair.
  testsupport::BeginCountingAllocations();
  for (size_t k = 0; k < board.size(); ++k) {
    const int row = int(k) / 4;
    const int column = int(k) % 4 * 2 + row % 2;
    world.SetPose(board[k], {float(column) * 0.8f, 5 + float(row) * 0.8f, 0}, Quat(1, 0, 0, 0));
  }
  world.Step(0.02f);
  EXPECT_EQ(testsupport::EndCountingAllocations(), 0);
}

// As many pieces touching the ground as the world keeps room for, coming down a few at a time in
// warm frames (a pile of wood), find a manifold each in what the world made at the start.
TEST_F(PhysicsAllocationTest, AsManyTouchingPairsAsThereIsRoomForDoNotAllocate) {
  PhysicsWorld world(Weightless());
  AddGround(world);
  constexpr int kPieces = 256;
  constexpr float kRadius = 0.3f;
  std::vector<ColliderId> pieces;
  for (int k = 0; k < kPieces; ++k)
    pieces.push_back(AddFallingSphere(world, {0, 50, 0}, kRadius));
  // Two metres apart: each piece touches the ground and nothing else.
  auto place = [&](int k, float height) {
    world.SetPose(pieces[size_t(k)], {float(k % 16) * 2 - 16, height, float(k / 16) * 2 - 16},
                  Quat(1, 0, 0, 0));
  };
  auto pile = [&](int piecesPerStep) {
    for (int k = 0; k < kPieces; ++k) place(k, 50 + float(k));
    world.Step(0.02f);
    for (int k = 0; k < kPieces; ++k) {
      place(k, kRadius);
      if ((k + 1) % piecesPerStep == 0) world.Step(0.02f);
    }
    world.Step(0.02f);
  };
  pile(kPieces);  // warm: every list grown for the whole pile at once
  ASSERT_EQ(world.NarrowPhasePairCount(), kPieces);
  testsupport::BeginCountingAllocations();
  pile(32);
  EXPECT_EQ(testsupport::EndCountingAllocations(), 0);
  EXPECT_EQ(world.NarrowPhasePairCount(), kPieces);
}

}  // namespace
}  // namespace engine
