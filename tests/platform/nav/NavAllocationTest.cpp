/*
 * Verifies that navigation makes no heap allocations once everything is set up. Both tests first
 * build the ground, the agents and the containers they reuse, then count allocations over 120
 * frames of path requests and updates. Anything that may allocate for the test itself has to stay
 * outside the counted stretch. Where allocations cannot be counted the tests skip, since a count
 * of zero would prove nothing.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshSet.h"
#include "tests/platform/nav/NavTestGround.h"
#include "tests/platform/nav/NavTestScene.h"
#include "tests/support/AllocationCounter.h"

constexpr bool kCounting = testsupport::kAllocationCounting;

namespace engine {
namespace {

TEST(NavAllocationTest, SteppingAndQueryingAgentsAllocatesNothing) {
  if (!kCounting) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
  NavMeshBuildInput input;
  navtest::AddHillyGround(input, 60.0f);
  navtest::AddScatteredObstacles(input, 60.0f, 12);
  NavMeshSet meshes;
  NavMeshBuildResult result = NavMeshBuilder::Build(input, {});
  ASSERT_TRUE(result.mesh) << result.error;
  meshes.Put(std::move(result.mesh));
  const NavMeshData& mesh = *meshes.Find(0);

  NavCrowd crowd(meshes);
  std::vector<NavAgentId> ids;
  for (int i = 0; i < 84; ++i) {
    ids.push_back(crowd.Create());
    // Twelve columns by seven rows cover x from -20 to 18.5 and z from -20 to 10.
    const float x = -20.0f + (i % 12) * 3.5f, z = -20.0f + (i / 12) * 5.0f;
    crowd.Get(ids.back())->Enable(mesh.SamplePosition(Vec3(x, 0, z), 3.0f, -1).position, 0.0f);
  }
  NavMeshPath path;  // reused, as game code does
  // This first query lets the path grow its storage before counting; the loop repeats the same
  // query and needs no more room.
  mesh.CalculatePath(Vec3(-20, 0, -20), Vec3(20, 0, 20), kNavAllAreas, path);

  testsupport::BeginCountingAllocations();
  for (int frame = 0; frame < 120; ++frame) {
    // On frames 0, 30, 60 and 90 all 84 agents plan at once, which is the heaviest load for shared
    // buffers.
    if (frame % 30 == 0) {
      for (size_t i = 0; i < ids.size(); ++i) {
        const Vec3 goal(std::sin(frame + i * 1.3f) * 22.0f, 0.0f,
                        std::cos(frame * 0.7f + i) * 22.0f);
        crowd.Get(ids[i])->SetDestination(mesh.SamplePosition(goal, 3.0f, -1).position);
      }
      mesh.CalculatePath(Vec3(-20, 0, -20), Vec3(20, 0, 20), kNavAllAreas, path);
    }
    crowd.Step(1.0f / 60.0f);
  }
  EXPECT_EQ(testsupport::EndCountingAllocations(), 0);
  // Guards against an empty success: if most requests had failed, a count of zero would say
  // little.
  int moving = 0;
  for (NavAgentId id : ids) moving += crowd.Get(id)->HasPath() ? 1 : 0;
  EXPECT_GT(moving, 60);
}

TEST(NavAllocationTest, NavigationSystemFrameOfTheScenesAgentsAllocatesNothing) {
  if (!kCounting) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
  World world;
  navtest::NavTestScene scene(world, 12);
  NavSystem& nav = world.GetSystem<NavSystem>();
  ASSERT_TRUE(nav.Rebuild());
  scene.SpawnAgents();
  std::vector<Vec3> goals;
  // Chosen in advance because growing this vector would itself allocate.
  for (int i = 0; i < 64; ++i) goals.push_back(scene.Somewhere(40.0f));
  // Ten full frames let first-use allocations happen before the counting starts.
  for (int frame = 0; frame < 10; ++frame) world.StepWith(1.0f / 60.0f, 1.0f / 60.0f);

  testsupport::BeginCountingAllocations();
  for (int frame = 0; frame < 120; ++frame) {
    // A few path requests per frame, as the pups' thinking spreads them.
    for (int i = 0; i < 4; ++i) {
      // The index moves on by four each frame and wraps, so the agents take turns over 480
      // requests.
      NavMeshAgent& agent = *scene.agents[(frame * 4 + i) % scene.agents.size()];
      agent.SetDestination(goals[(frame + i) % goals.size()]);
      (void)agent.RemainingDistance();
    }
    nav.Update(world);  // the system's part of a frame
  }
  EXPECT_EQ(testsupport::EndCountingAllocations(), 0);
}

}  // namespace
}  // namespace engine
