// Physics queries against a gameplay-sized yard of ~60 colliders, through the engine's API:
// 100 nearest-hit rays, 100 all-hit rays, 100 house-sized box overlaps, one fixed step.

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "platform/engine/Layers.h"
#include "platform/engine/World.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/HeightfieldGround.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {

using namespace engine;

// One world shared by the four benchmarks, with the ray origins, directions and box positions
// drawn in advance so that no random numbers are made inside the timed loops.
struct Yard {
  World world;
  std::vector<Vec3> origins;
  std::vector<Vec3> directions;
  std::vector<Vec3> volumes;

  Yard() {
    GameObject& ground = world.CreateObject("Ground", false);
    ground.SetLayer(Layers::NameToLayer("Ground"));
    ground.AddComponent<HeightfieldGround>().SetDescription(
        {120, 120}, 61, 0, {GroundHill{{30, 20}, 25, 3}, GroundHill{{-35, -25}, 20, 2}});
    ground.SetActive(true);

    uint32_t seed = 7;
    // Each draw advances the seed modulo 2^32 and uses its top 24 bits, which a float holds
    // exactly. If those bits are 8388608, half of 2^24, next(-50, 50) gives 0. The fixed starting
    // seed repeats the same sequence in each run.
    auto next = [&seed](float lo, float hi) {
      seed = seed * 1664525u + 1013904223u;
      return lo + (hi - lo) * float(seed >> 8) / float(1u << 24);
    };
    // Hands back an object created inactive; callers add and size its components first and call
    // SetActive(true) last, so it goes live fully configured.
    auto place = [&](const char* name, int layer, const Vec3& at) -> GameObject& {
      GameObject& go = world.CreateObject(name, false);
      go.SetLayer(layer);
      go.GetTransform().SetPosition(at);
      return go;
    };
    for (int i = 0; i < 30; ++i) {  // trees: a trunk capsule each
      GameObject& tree = place("Tree", 17, {next(-50, 50), 2, next(-50, 50)});
      auto& trunk = tree.AddComponent<CapsuleCollider>();
      trunk.SetRadius(0.35f);
      trunk.SetHeight(4);
      tree.SetActive(true);
    }
    for (int i = 0; i < 12; ++i) {  // houses: a few solid walls
      // The centre height 1.3 is half of the 2.6 wall height, so the walls stand on y = 0.
      GameObject& house = place("House", 14, {next(-25, 25), 1.3f, next(-25, 25)});
      house.GetTransform().SetRotation(math::Euler(0, next(0, 360), 0));
      house.AddComponent<BoxCollider>().SetSize({3, 2.6f, 3});
      house.SetActive(true);
    }
    for (int i = 0; i < 10; ++i) {  // wood pieces at rest
      GameObject& piece = place("Piece", 11, {next(-10, 10), 0.2f, next(-10, 10)});
      piece.AddComponent<BoxCollider>().SetSize({0.6f, 0.2f, 0.2f});
      piece.AddComponent<Rigidbody>();
      piece.SetActive(true);
    }
    for (int i = 0; i < 5; ++i) {  // chickens: kinematic spheres
      GameObject& chicken = place("Chicken", 10, {next(-20, 20), 0.3f, next(-20, 20)});
      chicken.AddComponent<SphereCollider>().SetRadius(0.3f);
      chicken.AddComponent<Rigidbody>().SetKinematic(true);
      chicken.SetActive(true);
    }
    GameObject& fire = place("Campfire", 16, {0, 0.5f, 0});
    fire.AddComponent<CapsuleCollider>().SetRadius(0.6f);
    fire.SetActive(true);
    GameObject& pond = place("Pond", 19, {-30, -0.2f, 30});
    pond.AddComponent<BoxCollider>().SetSize({12, 0.4f, 8});
    pond.SetActive(true);
    for (int i = 0; i < 100; ++i) {
      origins.push_back({next(-50, 50), 1.6f, next(-50, 50)});
      directions.push_back(glm::normalize(Vec3(next(-1, 1), next(-0.4f, 0.1f), next(-1, 1))));
      // The y here is a placeholder: BM_OverlapBox100 takes x and z and sets its own height.
      volumes.push_back({next(-30, 30), 0, next(-30, 30)});
    }
    for (int i = 0; i < 50; ++i) world.StepWith(0.02f, 0.02f);  // settle, warm the caches
  }
};

// Built on the first call and then kept. Each benchmark calls this ahead of its loop, so
// construction is not timed; the queries name no world, so the yard must exist before they run.
Yard& TheYard() {
  static Yard yard;
  return yard;
}

void BM_Raycast100(benchmark::State& state) {
  Yard& yard = TheYard();
  int hits = 0;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      hits += Physics::Raycast(yard.origins[size_t(i)], yard.directions[size_t(i)], 30).has_value();
    }
  }
  // Each iteration repeats the same 100 rays, so the average is the number that hit: 500
  // iterations with 60 hits each give 30000 / 500 = 60.
  state.counters["hitsPer100"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_Raycast100);

void BM_RaycastAll100(benchmark::State& state) {
  Yard& yard = TheYard();
  std::array<RaycastHit, 16> hits;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      // The result is otherwise unused, so DoNotOptimize keeps the compiler from discarding it.
      benchmark::DoNotOptimize(Physics::RaycastAll(
          yard.origins[size_t(i)], yard.directions[size_t(i)], 30, Physics::kAllLayers, hits));
    }
  }
}
BENCHMARK(BM_RaycastAll100);

void BM_OverlapBox100(benchmark::State& state) {
  Yard& yard = TheYard();
  // Houses, the campfire, trees and the pond; wood pieces (11) and chickens (10) are left out.
  const LayerMask blocking = LayerMask::Of({14, 16, 17, 19});
  std::array<Collider*, 32> overlap;
  int found = 0;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      const Vec3& at = yard.volumes[size_t(i)];
      // Adds a count per box, so foundPer100 can exceed 100. Each box is turned 7 degrees further
      // than the one before, which varies its angle against the houses.
      found += Physics::OverlapBox({at.x, 1.45f, at.z}, {1.47f, 1.3f, 1.47f},
                                   math::Euler(0, float(i) * 7, 0), blocking, overlap);
    }
  }
  state.counters["foundPer100"] = double(found) / double(state.iterations());
}
BENCHMARK(BM_OverlapBox100);

// Steps the shared yard itself, so each iteration continues from the state the last one left.
void BM_FixedStep(benchmark::State& state) {
  Yard& yard = TheYard();
  for (auto _ : state) yard.world.StepWith(0.02f, 0.02f);  // one frame with one physics step
}
BENCHMARK(BM_FixedStep);

}  // namespace
