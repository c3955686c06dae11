// Build mode with eight houses already placed: one ghost update every frame (the ghost follows
// the look and all eight placement rules run, the spot being valid, so none is cut short), with
// its allocations per frame once warm; and one save of the house record of those eight houses
// (the record, its JSON text and the flush of the preference store), and the reading of that record.
//
// The store file sits in the temporary folder, or where BRINDLEWICK_BENCH_DIR points.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "economy/HouseSaveData.h"
#include "tests/economy/HouseTestScene.h"
#include "tests/support/AllocationCounter.h"

namespace {

namespace fs = std::filesystem;
using namespace housetest;

fs::path BenchFolder() {
  const char* dir = std::getenv("BRINDLEWICK_BENCH_DIR");
  const fs::path base = dir && *dir ? fs::path(dir) : fs::temp_directory_path();
  return base / ("bw-house-bench-" + std::to_string(::getpid()));
}

// Eight Huts on a ring 14 m round home and a ninth as the ghost, at a valid spot near home.
class PlacedEight {
 public:
  PlacedEight() : folder(BenchFolder()) {
    fs::remove_all(folder);
    engine::PlayerPrefs::Open(folder / "prefs.sqlite");
    engine::Log::SetEcho(false);
    std::string record = R"({"version":1,"houses":[)";
    for (int i = 0; i < 8; ++i) {
      const float a = glm::radians(45.0f * float(i));
      record += (i ? "," : "") + std::string(R"({"id":"Hut","index":)") + std::to_string(i) +
                R"(,"state":3,"x":)" + std::to_string(14 * std::sin(a)) + R"(,"y":0,"z":)" +
                std::to_string(14 * std::cos(a)) + R"(,"yaw":)" + std::to_string(45 * i) + "}";
    }
    record += "]}";
    engine::PlayerPrefs::SetString(HouseManager::SaveKey, record);
    scene = std::make_unique<HouseTestScene>(HouseSceneOptions{.hutStock = 9});
    scene->fire->SetPosition(Vec3(30, 0, 30));
    scene->Start();
    std::string message;
    scene->manager->TryBuy(scene->hut, message, true);
    scene->Step(30);
  }
  ~PlacedEight() {
    scene.reset();
    engine::PlayerPrefs::SimulateCrashForTests();
    fs::remove_all(folder);
  }
  static PlacedEight& Get() {
    static PlacedEight s;
    return s;
  }
  const char* Problem() const {
    if (scene->manager->PlacedHouses().size() != 8) return "the eight houses were not restored";
    if (!scene->manager->IsPlacing()) return "no ghost";
    if (!scene->manager->PlacementValid()) return "the ghost's spot is not valid";
    return nullptr;
  }

  fs::path folder;
  std::unique_ptr<HouseTestScene> scene;
};

void BM_GhostUpdateEightPlaced(benchmark::State& state) {
  PlacedEight& s = PlacedEight::Get();
  if (const char* problem = s.Problem()) return state.SkipWithError(problem);
  HouseManager& manager = *s.scene->manager;
  int allocations = 0;
  for (auto _ : state) {
    testsupport::BeginCountingAllocations();
    manager.UpdateGhost(kDt, false);
    allocations += testsupport::EndCountingAllocations();
  }
  state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
  state.counters["valid"] = manager.PlacementValid();
}
BENCHMARK(BM_GhostUpdateEightPlaced)->Unit(benchmark::kMicrosecond);

void BM_HouseSaveEightPlaced(benchmark::State& state) {
  PlacedEight& s = PlacedEight::Get();
  if (const char* problem = s.Problem()) return state.SkipWithError(problem);
  for (auto _ : state) s.scene->manager->Save();
  state.counters["bytes"] = double(engine::PlayerPrefs::GetString(HouseManager::SaveKey).size());
}
BENCHMARK(BM_HouseSaveEightPlaced)->Unit(benchmark::kMicrosecond);

void BM_HouseRecordReadEightPlaced(benchmark::State& state) {
  PlacedEight& s = PlacedEight::Get();
  if (const char* problem = s.Problem()) return state.SkipWithError(problem);
  const std::string text = engine::PlayerPrefs::GetString(HouseManager::SaveKey);
  for (auto _ : state) {
    HouseReadResult read = HouseSaveData::FromJson(text);
    benchmark::DoNotOptimize(read);
  }
}
BENCHMARK(BM_HouseRecordReadEightPlaced)->Unit(benchmark::kMicrosecond);

// What a confirmed, cancelled or stored placement adds in the shipped scene: the navigation mesh
// baked again with the built houses' walls as obstacles (here one Hut placed near home).
void BM_NavigationRebuildShippedScene(benchmark::State& state) {
  const fs::path folder = BenchFolder().string() + "-scene";
  fs::remove_all(folder);
  engine::PlayerPrefs::Open(folder / "prefs.sqlite");
  engine::PlayerPrefs::SetString(
      HouseManager::SaveKey,
      R"({"version":1,"houses":[{"id":"Hut","index":0,"state":3,"x":0,"y":0,"z":-4,"yaw":180}]})");
  {
    engine::World world;
    if (!world.LoadScene("RealGame")) return state.SkipWithError("the scene did not load");
    world.StepWith(kDt, kDt);
    auto* nav = world.FindSystem<engine::NavSystem>();
    if (!nav) return state.SkipWithError("no navigation");
    for (auto _ : state) benchmark::DoNotOptimize(nav->Rebuild());
  }
  engine::PlayerPrefs::SimulateCrashForTests();
  fs::remove_all(folder);
}
BENCHMARK(BM_NavigationRebuildShippedScene)->Unit(benchmark::kMillisecond);

}  // namespace
