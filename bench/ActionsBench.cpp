// The shipped gameplay scene with the player standing at a tree, aiming at its trunk and holding
// the chop key (each hit takes next to nothing, so the tree stands for the whole run), while the
// chickens wander around their spawn points:
//  - the wood interactors' own per-frame work: the tree interactor's ray, target test, button
//    and label, the wood carrier's burn test, and the targeted tree's label placement;
//  - the chickens' own per-frame work, every chicken once, and the chicken interactor's (divide
//    by the "chickens" counter for one chicken);
//  - the whole frame while chopping, swings and hits included.
// Each reports its time and its heap allocations per frame.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "actions/ChickenHuntInteractor.h"
#include "actions/ChickenRuntimeActor.h"
#include "actions/TreeChopInteractor.h"
#include "actions/TreeCuttable.h"
#include "actions/WoodCarryController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/fps/FirstPersonLook.h"
#include "platform/input/InputFeed.h"
#include "platform/math/Random.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Camera.h"
#include "tests/support/AllocationCounter.h"

namespace {

namespace fs = std::filesystem;
using namespace Quillmere::Recovered;
using engine::Vec3;
constexpr float kDt = 1.0f / 60;

// Calls a component's per-frame hooks as the world does, one component at a time.
struct Hooks : engine::Component {
  static void CallUpdate(engine::Component& c) { (c.*(&Hooks::Update))(); }
  static void CallLateUpdate(engine::Component& c) { (c.*(&Hooks::LateUpdate))(); }
};

struct ChoppingScene {
  fs::path folder;
  std::unique_ptr<engine::World> world;
  TreeChopInteractor* interactor = nullptr;
  WoodCarryController* carrier = nullptr;
  ChickenHuntInteractor* hunter = nullptr;
  TreeCuttable* tree = nullptr;
  std::string error;

  static ChoppingScene& Get() {
    static ChoppingScene s;
    if (!s.world && s.error.empty()) s.Open();
    return s;
  }

  void Open() {
    folder = fs::temp_directory_path() / ("bw-wood-bench-" + std::to_string(getpid()));
    fs::remove_all(folder);
    engine::PlayerPrefs::Open(folder / "prefs.sqlite");
    engine::Log::SetEcho(false);
    engine::Random::Seed(3);
    world = std::make_unique<engine::World>();
    if (!world->LoadScene("RealGame")) {
      error = "RealGame did not load: " + world->LastSceneError();
      return;
    }
    world->StepWith(kDt, kDt);
    engine::GameObject* player = world->FindObjectByPath("/Player");
    engine::GameObject* treeObject = world->FindObjectByPath("/World/Trees/Tree_14");
    if (!player || !treeObject) {
      error = "the gameplay scene has no player or no Tree_14";
      return;
    }
    interactor = player->GetComponent<TreeChopInteractor>();
    carrier = player->GetComponent<WoodCarryController>();
    hunter = player->GetComponent<ChickenHuntInteractor>();
    tree = treeObject->GetComponent<TreeCuttable>();
    auto* look = player->GetComponent<engine::FirstPersonLook>();
    if (!interactor || !carrier || !hunter || !tree || !look) {
      error = "the player or the tree lacks its wood components";
      return;
    }
    // Two metres from the trunk, on the side towards home, looking at the hit point.
    const Vec3 trunk = treeObject->GetTransform().Position();
    player->GetTransform().SetPosition(trunk + Vec3(-1.414f, 0, 1.414f));
    for (int i = 0; i < 30; ++i) world->StepWith(kDt, kDt);
    const Vec3 eye = interactor->aimCamera->GetTransform().Position();
    const Vec3 d = tree->HitPoint().Position() - eye;
    look->SetBodyYaw(std::atan2(d.x, d.z) * 180.0f / float(M_PI));
    look->SetPitch(std::atan2(d.y, std::hypot(d.x, d.z)) * 180.0f / float(M_PI));
    interactor->damagePerSwing = 1e-3f;
    engine::InputFeed::SetKey(engine::KeyCode::F, true);
    for (int i = 0; i < 120; ++i) world->StepWith(kDt, kDt);  // two seconds of swings
    if (interactor->Target() != tree) error = "the player does not aim at the tree";
    if (ChickenRuntimeActor::All().empty()) error = "the gameplay scene has no chickens";
    std::atexit([] { Get().Close(); });
  }
  void Close() {
    world.reset();
    engine::PlayerPrefs::SimulateCrashForTests();
    fs::remove_all(folder);
  }
  bool Ready(benchmark::State& state) {
    if (!error.empty()) state.SkipWithError(error.c_str());
    return error.empty();
  }
};

void Report(benchmark::State& state, long long allocations) {
  state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
}

void BM_WoodInteractorsAimingAtATree(benchmark::State& state) {
  ChoppingScene& s = ChoppingScene::Get();
  if (!s.Ready(state)) return;
  long long allocations = 0;
  for (auto _ : state) {
    testsupport::BeginCountingAllocations();
    Hooks::CallUpdate(*s.interactor);
    Hooks::CallUpdate(*s.carrier);
    Hooks::CallLateUpdate(*s.tree);
    allocations += testsupport::EndCountingAllocations();
  }
  if (!s.tree->IsTargeted()) state.SkipWithError("the tree lost its target");
  Report(state, allocations);
}
BENCHMARK(BM_WoodInteractorsAimingAtATree)->Unit(benchmark::kMicrosecond);

void BM_ChickensWandering(benchmark::State& state) {
  ChoppingScene& s = ChoppingScene::Get();
  if (!s.Ready(state)) return;
  const std::vector<ChickenRuntimeActor*> chickens = ChickenRuntimeActor::All();
  long long allocations = 0;
  for (auto _ : state) {
    testsupport::BeginCountingAllocations();
    for (ChickenRuntimeActor* c : chickens) Hooks::CallUpdate(*c);
    Hooks::CallUpdate(*s.hunter);
    allocations += testsupport::EndCountingAllocations();
  }
  Report(state, allocations);
  state.counters["chickens"] = double(chickens.size());
}
BENCHMARK(BM_ChickensWandering)->Unit(benchmark::kMicrosecond);

void BM_FrameWhileChopping(benchmark::State& state) {
  ChoppingScene& s = ChoppingScene::Get();
  if (!s.Ready(state)) return;
  long long allocations = 0;
  int hits = 0;
  engine::Connection counting = TreeCuttable::Chopped().Connect([&](TreeCuttable&) { ++hits; });
  for (auto _ : state) {
    testsupport::BeginCountingAllocations();
    s.world->StepWith(kDt, kDt);
    allocations += testsupport::EndCountingAllocations();
  }
  Report(state, allocations);
  state.counters["hits_per_frame"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_FrameWhileChopping)->Unit(benchmark::kMicrosecond);

}  // namespace
