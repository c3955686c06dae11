/*
 * Walks navigation agents over freshly baked meshes and checks where they arrive, how they turn
 * and brake, and what makes them lose their path or their mesh. A test puts a mesh into the set,
 * creates an agent in the crowd that works on that set, enables it at a point and gives it a
 * destination. The path is planned within that call, while the walking happens in the crowd's
 * steps. Baking comes first, because the helper that finds ground points reads mesh 0 from the
 * set.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/MathUtil.h"
#include "platform/nav/NavAreas.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshSet.h"
#include "tests/platform/nav/NavTestGround.h"

namespace engine {
namespace {

// Sixty steps make one simulated second, so a loop of 60 * 20 steps covers 20 seconds.
constexpr float kDt = 1.0f / 60.0f;

// A 30 x 30 m ground (flat or hilly) with a wall across the middle of the x axis.
class NavAgentTest : public ::testing::Test {
 protected:
  void Bake(bool hills = false) {
    NavMeshBuildInput input;
    navtest::AddHillyGround(input, 30.0f, 1.0f, !hills);
    const float y = hills ? navtest::HillHeight(0, 0) : 0.0f;
    // The box is 1 m thick and 8 m long. Its centre is 1 m above the ground and its half height is
    // 1.5 m, so it starts 0.5 m below the surface and leaves no gap under it on the hills.
    wall = {Vec3(0.0f, y + 1.0f, 0.0f), Vec3(0.5f, 1.5f, 4.0f), 0.0f};
    input.AddObstacle(wall);
    NavMeshBuildResult result = NavMeshBuilder::Build(input, {});
    ASSERT_TRUE(result.mesh) << result.error;
    // The set takes over the mesh, so a pointer obtained from Find must not be used after a later
    // Bake.
    meshes.Put(std::move(result.mesh));
  }
  // Drops a point at height 0 onto the nearest mesh surface. Only the position of the sample is
  // returned, so callers must pass a point that has mesh within reach.
  Vec3 Ground(float x, float z) const {
    return meshes.Find(0)->SamplePosition(Vec3(x, 0.0f, z), 5.0f, kNavAllAreas).position;
  }
  // Height is left out on purpose of the comparison: an agent that climbed onto the wall counts as
  // inside it too.
  bool InsideWall(const Vec3& p) const {
    return std::abs(p.x - wall.center.x) < wall.halfExtents.x &&
           std::abs(p.z - wall.center.z) < wall.halfExtents.z;
  }
  // The agent belongs to the crowd and the reference merely points into it. A second call
  // overwrites id, so the fixture remembers the latest agent.
  NavAgent& Spawn(const Vec3& at, float yaw = 0.0f) {
    id = crowd.Create();
    NavAgent& agent = *crowd.Get(id);
    agent.Enable(at, yaw);
    return agent;
  }

  NavMeshSet meshes;
  // Declared after meshes because it is constructed from them; members are built in this order and
  // destroyed in reverse.
  NavCrowd crowd{meshes};
  NavAgentId id;
  NavObstacleBox wall;
};

struct ArrivalCase {
  float stoppingDistance;
  bool autoBraking;
  bool hills;
};

class NavAgentArrivalTest : public NavAgentTest,
                            public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(NavAgentArrivalTest, WalksAroundTheWallTurningAtItsRateAndStopsWithinStoppingDistance) {
  const ArrivalCase c = GetParam();
  Bake(c.hills);
  // The wall reaches from z = -4 to 4 and blocks the straight line. Starting at z = 0.5 makes the
  // way round its +z end the shorter one.
  NavAgent& agent = Spawn(Ground(-6.0f, 0.5f), 90.0f);
  agent.speed = 3.0f;
  agent.acceleration = 6.0f;
  agent.angularSpeed = 180.0f;
  agent.stoppingDistance = c.stoppingDistance;
  agent.autoBraking = c.autoBraking;
  ASSERT_TRUE(agent.IsOnNavMesh());
  const Vec3 target = Ground(6.0f, 0.5f);
  ASSERT_TRUE(agent.SetDestination(target));

  const NavMeshData& mesh = *meshes.Find(0);
  float lastYaw = agent.Yaw();
  // Going round the wall takes at least 14 m, about 5 seconds at 3 m/s. The frames left over check
  // that the agent stays put once it has arrived.
  for (int frame = 0; frame < 60 * 20; ++frame) {
    crowd.Step(kDt);
    const Vec3 p = agent.Position();
    ASSERT_FALSE(InsideWall(p)) << "frame " << frame;
    // Heading turns no faster than the angular speed allows.
    EXPECT_LE(std::abs(math::DeltaAngle(lastYaw, agent.Yaw())), 180.0f * kDt + 1e-3f);
    lastYaw = agent.Yaw();
    // It stays on the surface of the mesh.
    const NavMeshHit ground = mesh.SamplePosition(p, 0.5f, kNavAllAreas);
    ASSERT_TRUE(ground.hit);
    ASSERT_NEAR(ground.position.y, p.y, 0.02f) << "frame " << frame;
  }
  const float left = glm::distance(agent.Position(), target);
  EXPECT_LE(left, c.stoppingDistance + 0.05f);
  EXPECT_LE(agent.RemainingDistance(), c.stoppingDistance + 0.05f);
  EXPECT_LT(glm::length(agent.Velocity()), 0.01f);
  // Arrival does not clear the path, so HasPath cannot tell whether the agent is still walking;
  // the remaining distance can.
  EXPECT_TRUE(agent.HasPath());
  EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::PathComplete);
}

// The last case turns automatic braking off, and the agent must still come to rest within its
// stopping distance.
INSTANTIATE_TEST_SUITE_P(Cases, NavAgentArrivalTest,
                         ::testing::Values(ArrivalCase{0.0f, true, false},
                                           ArrivalCase{0.4f, true, false},
                                           ArrivalCase{1.5f, true, true},
                                           ArrivalCase{0.4f, false, true}));

TEST_F(NavAgentTest, RemainingDistanceIsTheNewPathsLengthAtOnce) {
  Bake();
  NavAgent& agent = Spawn(Ground(-6.0f, 0.5f));
  const Vec3 target = Ground(6.0f, 0.5f);
  EXPECT_FALSE(agent.HasPath());
  EXPECT_EQ(agent.RemainingDistance(), 0.0f);
  ASSERT_TRUE(agent.SetDestination(target));
  EXPECT_FALSE(agent.PathPending());
  EXPECT_TRUE(agent.HasPath());
  NavMeshPath path;
  // The mesh plans the same route independently of the agent, which gives a length to compare
  // with.
  ASSERT_TRUE(meshes.Find(0)->CalculatePath(agent.Position(), target, kNavAllAreas, path));
  EXPECT_NEAR(agent.RemainingDistance(), path.Length(), 0.01f);
  EXPECT_GT(agent.RemainingDistance(), 12.0f);  // around the wall, not through it

  // Half way there the distance has shrunk by what was walked along the path.
  for (int i = 0; i < 60 * 2; ++i) crowd.Step(kDt);
  // Planning again from where the agent stands gives the length that should be left.
  ASSERT_TRUE(meshes.Find(0)->CalculatePath(agent.Position(), target, kNavAllAreas, path));
  EXPECT_NEAR(agent.RemainingDistance(), path.Length(), 0.05f);

  // A new destination replaces the old distance in the same call.
  const Vec3 near = agent.Position() + Vec3(1.0f, 0.0f, 0.0f);
  ASSERT_TRUE(agent.SetDestination(near));
  EXPECT_NEAR(agent.RemainingDistance(), 1.0f, 0.05f);

  agent.ResetPath();
  EXPECT_FALSE(agent.HasPath());
  EXPECT_EQ(agent.RemainingDistance(), 0.0f);
}

TEST_F(NavAgentTest, DisabledAgentIsOffTheMeshAndMovesNothing) {
  Bake();
  NavAgent& agent = Spawn(Ground(-6.0f, 0.5f));
  ASSERT_TRUE(agent.SetDestination(Ground(6.0f, 0.5f)));
  // Half a second of walking gives the agent a path and a velocity to lose when it is disabled.
  for (int i = 0; i < 30; ++i) crowd.Step(kDt);
  agent.Disable();
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_FALSE(agent.HasPath());
  EXPECT_EQ(agent.Velocity(), Vec3(0.0f));
  // Taken after Disable, so the later comparison shows whether steps still move a disabled agent.
  const Vec3 at = agent.Position();
  EXPECT_FALSE(agent.SetDestination(Ground(-6.0f, 6.0f)));
  for (int i = 0; i < 60; ++i) crowd.Step(kDt);
  EXPECT_EQ(agent.Position(), at);

  // Enabling again binds where it stands, with no path.
  agent.Enable(at, 0.0f);
  EXPECT_TRUE(agent.IsOnNavMesh());
  EXPECT_FALSE(agent.HasPath());
}

TEST_F(NavAgentTest, EnablingOrWarpingOffTheMeshLeavesItOffTheMesh) {
  Bake();
  // The ground ends 15 m from the centre, so 40 is far outside. Being enabled and being on the
  // mesh are separate states: here the first holds without the second.
  NavAgent& agent = Spawn(Vec3(40.0f, 0.0f, 0.0f));
  EXPECT_TRUE(agent.IsEnabled());
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_FALSE(agent.SetDestination(Ground(0.0f, 8.0f)));
  crowd.Step(kDt);
  EXPECT_EQ(agent.Position(), Vec3(40.0f, 0.0f, 0.0f));

  EXPECT_TRUE(agent.Warp(Vec3(-5.0f, 0.4f, 5.0f)));
  EXPECT_TRUE(agent.IsOnNavMesh());
  EXPECT_NEAR(agent.Position().y, 0.0f, 0.15f);  // snapped onto the surface
  ASSERT_TRUE(agent.SetDestination(Ground(5.0f, 5.0f)));
  for (int i = 0; i < 20; ++i) crowd.Step(kDt);

  // Warping drops the path and the velocity.
  EXPECT_TRUE(agent.Warp(Ground(-5.0f, -8.0f)));
  EXPECT_FALSE(agent.HasPath());
  EXPECT_EQ(agent.Velocity(), Vec3(0.0f));
  // A failed warp still moves the agent to the requested point, and it loses its hold on the mesh.
  EXPECT_FALSE(agent.Warp(Vec3(0.0f, 0.0f, 40.0f)));
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_EQ(agent.Position(), Vec3(0.0f, 0.0f, 40.0f));
}

TEST_F(NavAgentTest, StoppedAgentBrakesKeepingItsPathAndGoesOnWhenReleased) {
  Bake();
  NavAgent& agent = Spawn(Ground(-10.0f, 8.0f));
  agent.acceleration = 4.0f;
  // At z = 8 the route passes beyond the wall's end at z = 4, so the walk is straight.
  const Vec3 target = Ground(10.0f, 8.0f);
  ASSERT_TRUE(agent.SetDestination(target));
  // In 1.5 seconds an acceleration of 4 could bring the agent to 6 m/s, which leaves room to pass
  // the 3 m/s checked next.
  for (int i = 0; i < 90; ++i) crowd.Step(kDt);
  ASSERT_GT(glm::length(agent.Velocity()), 3.0f);
  agent.isStopped = true;
  crowd.Step(kDt);
  EXPECT_GT(glm::length(agent.Velocity()), 3.0f);  // braking takes time
  for (int i = 0; i < 90; ++i) crowd.Step(kDt);
  EXPECT_LT(glm::length(agent.Velocity()), 1e-3f);
  EXPECT_TRUE(agent.HasPath());
  agent.isStopped = false;
  // No new destination is given: the path kept during the stop has to carry the agent to the
  // target.
  for (int i = 0; i < 60 * 10; ++i) crowd.Step(kDt);
  EXPECT_LT(glm::distance(agent.Position(), target), 0.05f);
}

TEST_F(NavAgentTest, TurningAroundTakesHalfATurnAtTheAngularSpeed) {
  Bake();
  NavAgent& agent = Spawn(Ground(-8.0f, 8.0f), 0.0f);  // facing +z
  agent.angularSpeed = 90.0f;
  ASSERT_TRUE(agent.SetDestination(Ground(-8.0f, 2.0f)));  // straight behind
  int frames = 0;
  // At 90 degrees per second a step turns 1.5 degrees, so half a turn takes 120 steps or 2
  // seconds. The cap of 600 steps ends the loop if the agent never comes round, and the time check
  // then fails.
  while (std::abs(math::DeltaAngle(agent.Yaw(), 180.0f)) > 0.5f && frames < 600) {
    crowd.Step(kDt);
    ++frames;
  }
  EXPECT_NEAR(frames * kDt, 2.0f, 0.05f);
}

TEST_F(NavAgentTest, AgentsBindAgainWhenTheMeshIsRebaked) {
  Bake();
  NavAgent& agent = Spawn(Ground(-6.0f, 0.5f));
  const Vec3 target = Ground(6.0f, 0.5f);
  ASSERT_TRUE(agent.SetDestination(target));
  for (int i = 0; i < 30; ++i) crowd.Step(kDt);
  Bake();  // replaces and frees the old mesh
  // The destination is not set again after the new bake, so the agent has to carry it over to the
  // new mesh by itself.
  for (int i = 0; i < 60 * 15; ++i) crowd.Step(kDt);
  EXPECT_TRUE(agent.IsOnNavMesh());
  EXPECT_LT(glm::distance(agent.Position(), target), 0.05f);

  meshes.Clear();
  // With the set empty, one step is run before checking that the agent has let go of the mesh that
  // is gone.
  crowd.Step(kDt);
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_FALSE(agent.SetDestination(target));
}

TEST_F(NavAgentTest, AgentWalksOnlyItsAreas) {
  NavMeshBuildInput input;
  input.AddQuad(Vec3(0.0f), 10.0f, 3.0f, 0.0f, NavAreas::kWalkable);
  // The walkable ground ends at z = 3 and this strip continues it to z = 6.
  input.AddQuad(Vec3(0.0f, 0.0f, 4.5f), 10.0f, 1.5f, 0.0f, NavAreas::kJump);  // a side strip
  NavMeshBuildResult result = NavMeshBuilder::Build(input, {});
  ASSERT_TRUE(result.mesh);
  meshes.Put(std::move(result.mesh));
  NavAgent& agent = Spawn(Vec3(-8.0f, 0.0f, 0.0f));
  agent.areaMask = NavAreas::AreaMask(NavAreas::kWalkable);
  // The target at z = 9 is 6 m from walkable ground and is refused. The next one, at z = 5, is 2 m
  // away and gets pulled back to the edge at z = 3.
  EXPECT_FALSE(agent.SetDestination(Vec3(8.0f, 0.0f, 9.0f)));  // only the jump strip is near
  ASSERT_TRUE(agent.SetDestination(Vec3(8.0f, 0.0f, 5.0f)));   // nearest walkable point
  EXPECT_LT(agent.Destination().z, 3.01f);
}

// A mask changed while the agent lives, after it has planned and stepped, takes effect at its
// next plan.
TEST_F(NavAgentTest, AnAgentPlansWithTheMaskItHasNow) {
  NavMeshBuildInput input;
  input.AddQuad(Vec3(0.0f), 10.0f, 3.0f, 0.0f, NavAreas::kWalkable);
  input.AddQuad(Vec3(0.0f, 0.0f, 4.5f), 10.0f, 1.5f, 0.0f, NavAreas::kJump);  // a side strip
  NavMeshBuildResult result = NavMeshBuilder::Build(input, {});
  ASSERT_TRUE(result.mesh);
  meshes.Put(std::move(result.mesh));
  NavAgent& agent = Spawn(Vec3(-8.0f, 0.0f, 0.0f));
  const Vec3 onTheStrip(8.0f, 0.0f, 5.0f);
  ASSERT_TRUE(agent.SetDestination(onTheStrip));
  crowd.Step(kDt);
  EXPECT_GT(agent.Destination().z, 4.9f);

  // Narrowing the mask and widening it again shows that neither setting sticks: the same target
  // moves to the edge at z = 3 and then back onto the strip.
  agent.areaMask = NavAreas::AreaMask(NavAreas::kWalkable);
  crowd.Step(kDt);
  ASSERT_TRUE(agent.SetDestination(onTheStrip));
  EXPECT_LT(agent.Destination().z, 3.01f) << "the nearest walkable point";
  agent.areaMask = kNavAllAreas;
  crowd.Step(kDt);
  ASSERT_TRUE(agent.SetDestination(onTheStrip));
  EXPECT_GT(agent.Destination().z, 4.9f) << "the strip again";
}

TEST_F(NavAgentTest, ManyAgentsAmongObstaclesAllArrive) {
  NavMeshBuildInput input;
  navtest::AddHillyGround(input, 60.0f);
  navtest::AddScatteredObstacles(input, 60.0f, 14);
  NavMeshBuildResult result = NavMeshBuilder::Build(input, {});
  ASSERT_TRUE(result.mesh) << result.error;
  meshes.Put(std::move(result.mesh));
  const NavMeshData& mesh = *meshes.Find(0);

  uint32_t seed = 7u;
  auto random = [&](float range) {
    // Unsigned arithmetic wraps at 2^32, which this generator relies on. The low 8 bits are
    // dropped because they repeat in short cycles. The remaining 24 fit a float exactly, and the
    // result lies from -range up to, but not including, range.
    seed = seed * 1664525u + 1013904223u;
    return (static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f) * range;
  };
  auto somewhere = [&] {
    // A point may fall on an obstacle with no mesh near enough, so new ones are drawn until one
    // hits.
    for (;;) {
      const NavMeshHit hit = mesh.SamplePosition(Vec3(random(27), 0, random(27)), 3.0f, -1);
      if (hit.hit) return hit.position;
    }
  };
  // The pointers are kept while more agents are created, so this relies on the crowd leaving
  // existing agents where they are as it grows.
  std::vector<NavAgent*> agents;
  for (int i = 0; i < 30; ++i) {
    NavAgent& agent = *crowd.Get(crowd.Create());
    agent.Enable(somewhere(), random(180));
    // Speed, turn rate and stopping distance repeat every 3 agents and so rise together, while
    // acceleration and braking repeat every 4 and 5, which mixes the combinations.
    agent.speed = 2.0f + (i % 3);
    agent.acceleration = 3.0f + (i % 4) * 2.0f;
    agent.angularSpeed = 120.0f + (i % 3) * 120.0f;
    agent.stoppingDistance = (i % 3) * 0.3f;
    agent.autoBraking = i % 5 != 0;
    ASSERT_TRUE(agent.IsOnNavMesh());
    agents.push_back(&agent);
  }
  for (int round = 0; round < 3; ++round) {
    for (NavAgent* agent : agents) ASSERT_TRUE(agent->SetDestination(somewhere()));
    for (int frame = 0; frame < 60 * 40; ++frame) crowd.Step(kDt);
    for (size_t i = 0; i < agents.size(); ++i) {
      const NavAgent& agent = *agents[i];
      // An agent without a complete path cannot be expected to reach its destination, so its
      // distance is not judged.
      if (agent.PathStatus() != NavMeshPathStatus::PathComplete) continue;
      EXPECT_LE(agent.RemainingDistance(), agent.stoppingDistance + 0.05f)
          << "round " << round << " agent " << i;
      EXPECT_LE(glm::distance(agent.Position(), agent.Destination()),
                agent.stoppingDistance + 0.05f)
          << "round " << round << " agent " << i;
    }
  }
}

TEST_F(NavAgentTest, CrowdIdsGoStaleWhenTheirAgentIsDestroyed) {
  Bake();
  const NavAgentId first = crowd.Create();
  ASSERT_NE(crowd.Get(first), nullptr);
  crowd.Destroy(first);
  EXPECT_EQ(crowd.Get(first), nullptr);
  const NavAgentId second = crowd.Create();  // reuses the slot
  // The index alone cannot tell the two agents apart, so an id must carry something more for the
  // old one to be recognised as stale.
  EXPECT_EQ(second.index, first.index);
  EXPECT_EQ(crowd.Get(first), nullptr);
  EXPECT_NE(crowd.Get(second), nullptr);
  EXPECT_FALSE(crowd.Get(second)->IsEnabled());
  EXPECT_EQ(crowd.Get(NavAgentId{}), nullptr);
  EXPECT_EQ(crowd.Count(), 1);
}

}  // namespace
}  // namespace engine
