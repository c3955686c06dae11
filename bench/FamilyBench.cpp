// One frame of the family on the gameplay scene's navigation mesh: 64 visible pups following Mama
// as she walks a circle around home, with their needs, thinking, path requests and agent steps.
// The rest of the scene (player, other animals, the HUD) is switched off so the figure is the
// family's own.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "family/FamilyRuntimeManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/math/MathUtil.h"
#include "platform/math/Random.h"

namespace {

using Quillmere::Recovered::FamilyRuntimeManager;

constexpr float kDt = 1.0f / 60.0f;
constexpr float kMamaSpeed = 1.7f;    // her walking speed
constexpr float kCircleRadius = 9.0f;  // around home

class WalkingMama {
 public:
  explicit WalkingMama(engine::Transform& mama) : mama(mama) {}
  void Step(float dt) {
    angle += kMamaSpeed / kCircleRadius * dt;
    const engine::Vec3 p(kCircleRadius * std::sin(angle), 0.0f, kCircleRadius * std::cos(angle));
    const engine::Vec3 heading(std::cos(angle), 0.0f, -std::sin(angle));
    mama.SetPositionAndRotation(p, engine::math::LookRotation(heading));
  }

 private:
  engine::Transform& mama;
  float angle = 0;
};

void BM_FamilyFrame64Pups(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::Random::Seed(11);
  engine::World world;
  if (!world.LoadScene("RealGame")) {
    state.SkipWithError(world.LastSceneError().c_str());
    return;
  }
  const std::vector<std::string> keep = {"World", "Family"};
  for (engine::Transform* root : std::vector<engine::Transform*>(world.ActiveScene()->Roots())) {
    engine::GameObject& go = root->GetGameObject();
    if (std::find(keep.begin(), keep.end(), go.Name()) == keep.end()) go.SetActive(false);
  }
  world.StepWith(kDt, kDt);
  auto* family = world.FindFirstObjectByType<FamilyRuntimeManager>();
  if (!family || !family->Mama()) {
    state.SkipWithError("the gameplay scene has no family with Mama");
    return;
  }
  family->SetTotalPups(64, 64);
  WalkingMama mama(*family->Mama());
  for (int i = 0; i < 300; ++i) {  // five seconds to spread out behind her
    mama.Step(kDt);
    world.StepWith(kDt, kDt);
  }
  for (auto _ : state) {
    mama.Step(kDt);
    world.StepWith(kDt, kDt);
  }
  state.counters["visible"] = family->VisiblePups();
}
BENCHMARK(BM_FamilyFrame64Pups)->Unit(benchmark::kMicrosecond);

}  // namespace
