// Navigation: baking a gameplay-sized ground, and one frame of the scene's agents.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshSet.h"
#include "tests/platform/nav/NavTestGround.h"
#include "tests/platform/nav/NavTestScene.h"

namespace {

using namespace engine;

constexpr float kGround = 120.0f;
constexpr int kObstacles = 40;
constexpr int kAgents = 84;  // 64 pups and 20 chickens

const NavMeshBuildInput& GameplayGround() {
  // Built on the first call and kept, so the bake benchmark and the agent scenes share one
  // geometry.
  static const NavMeshBuildInput input = [] {
    NavMeshBuildInput in;
    navtest::AddHillyGround(in, kGround);
    navtest::AddScatteredObstacles(in, kGround, kObstacles);
    return in;
  }();
  return input;
}

// Argument: bake threads (0 = every core).
void BM_BakeHillyGround120m(benchmark::State& state) {
  const NavMeshBuildInput& input = GameplayGround();
  int polygons = 0;
  for (auto _ : state) {
    NavMeshBuildResult result = NavMeshBuilder::Build(input, {}, static_cast<int>(state.range(0)));
    if (!result.mesh) state.SkipWithError(result.error.c_str());
    polygons = result.polygonCount;
    benchmark::DoNotOptimize(result.mesh.get());
  }
  state.counters["polygons"] = polygons;
}
BENCHMARK(BM_BakeHillyGround120m)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

struct AgentScene {
  // Has to be declared before crowd, which is constructed from it: members are built in
  // declaration order.
  NavMeshSet meshes;
  NavCrowd crowd{meshes};
  std::vector<NavAgentId> ids;
  uint32_t seed = 99u;

  AgentScene() {
    // The mesh goes in first because Somewhere() looks it up for every start and goal drawn below.
    meshes.Put(NavMeshBuilder::Build(GameplayGround(), {}).mesh);
    for (int i = 0; i < kAgents; ++i) {
      ids.push_back(crowd.Create());
      NavAgent& agent = *crowd.Get(ids.back());
      agent.speed = i < 64 ? 3.0f : 1.5f;
      agent.acceleration = 6.0f;
      agent.angularSpeed = 360.0f;
      agent.stoppingDistance = 0.4f;
      agent.Enable(Somewhere(), 0.0f);
      agent.SetDestination(Somewhere());
    }
  }
  // Gives a value between -range and range. The seed wraps modulo 2^32; dropping its low 8 bits
  // leaves 24, which a float holds exactly. A shifted seed of 2^23 gives 0.5, then 0.5 * 2 - 1 =
  // 0, the middle.
  float Random(float range) {
    seed = seed * 1664525u + 1013904223u;
    return (static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f) * range;
  }
  // Draws points until one lies near enough to the mesh, so it returns only if there is ground
  // within reach of the square it draws from, 55 to each side of the origin.
  Vec3 Somewhere() {
    const NavMeshData& mesh = *meshes.Find(0);
    for (;;) {
      const NavMeshHit hit = mesh.SamplePosition(Vec3(Random(55), 0, Random(55)), 3.0f, -1);
      if (hit.hit) return hit.position;
    }
  }
  // Sends agents that have arrived somewhere new, so every frame moves all of them.
  void KeepMoving() {
    for (NavAgentId id : ids) {
      NavAgent& agent = *crowd.Get(id);
      // With a stopping distance of 0.4 an agent counts as arrived at 0.9 left, a little short of
      // where it would stop.
      if (agent.RemainingDistance() <= agent.stoppingDistance + 0.5f)
        agent.SetDestination(Somewhere());
    }
  }
};

void BM_AgentsFrame(benchmark::State& state) {
  AgentScene scene;
  int frame = 0;
  for (auto _ : state) {
    scene.crowd.Step(1.0f / 60.0f);
    // Goals are renewed after every 30th step, half a simulated second, with the clock paused so
    // the search for points is not charged to the frames.
    if (++frame % 30 == 0) {
      state.PauseTiming();
      scene.KeepMoving();
      state.ResumeTiming();
    }
  }
  state.counters["agents"] = kAgents;
}
BENCHMARK(BM_AgentsFrame)->Unit(benchmark::kMicrosecond);

// As in the game: each agent asks for a new path every 0.2 to 0.5 s, about 4 paths a frame.
void BM_AgentsFrameWithPathRequests(benchmark::State& state) {
  AgentScene scene;
  size_t next = 0;
  std::vector<Vec3> goals;
  // Drawn ahead of time so the loop pays for path requests but not for finding goals.
  for (int i = 0; i < 512; ++i) goals.push_back(scene.Somewhere());
  size_t goal = 0;
  for (auto _ : state) {
    for (int i = 0; i < 4; ++i) {
      scene.crowd.Get(scene.ids[next])->SetDestination(goals[goal]);
      // Round robin: at 4 requests a frame, each of the 84 agents gets a turn every 21 frames, or
      // 0.35 s. The first agent is given goals 0, 84, 168 and so on.
      next = (next + 1) % scene.ids.size();
      goal = (goal + 1) % goals.size();
    }
    scene.crowd.Step(1.0f / 60.0f);
  }
  state.counters["agents"] = kAgents;
}
BENCHMARK(BM_AgentsFrameWithPathRequests)->Unit(benchmark::kMicrosecond);

// The same through the engine: sources gathered from the scene's components, then baked.
void BM_SceneRebuild(benchmark::State& state) {
  World world;
  navtest::NavTestScene scene(world, kObstacles);
  NavSystem& nav = world.GetSystem<NavSystem>();
  for (auto _ : state) {
    if (!nav.Rebuild()) state.SkipWithError("bake failed");
  }
  state.counters["triangles"] = nav.LastInput().TriangleCount();
}
BENCHMARK(BM_SceneRebuild)->Unit(benchmark::kMillisecond);

// The navigation system's part of a frame: 84 agent components stepped and their transforms
// moved, with about 4 path requests a frame.
void BM_SceneAgentsFrame(benchmark::State& state) {
  World world;
  navtest::NavTestScene scene(world, kObstacles);
  NavSystem& nav = world.GetSystem<NavSystem>();
  nav.Rebuild();
  scene.SpawnAgents(kAgents);
  std::vector<Vec3> goals;
  for (int i = 0; i < 512; ++i) goals.push_back(scene.Somewhere(50.0f));
  // One whole world step before timing keeps first-frame work, such as component starts, out of
  // the figure.
  world.StepWith(1.0f / 60.0f, 1.0f / 60.0f);
  size_t next = 0, goal = 0;
  for (auto _ : state) {
    for (int i = 0; i < 4; ++i) {
      scene.agents[next]->SetDestination(goals[goal]);
      next = (next + 1) % scene.agents.size();
      goal = (goal + 1) % goals.size();
    }
    // Calls the system directly, since a full world step would also time everything else in the
    // frame.
    nav.Update(world);
  }
  state.counters["agents"] = static_cast<double>(scene.agents.size());
}
BENCHMARK(BM_SceneAgentsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
