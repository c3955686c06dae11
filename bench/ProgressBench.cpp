// The progress record with a full screen of pups: one save of the gameplay scene's day cycle with
// 64 visible pups (building the record, its JSON text and the flush of the preference store) and
// one load (reading the stored text, parsing and validating it). The serialisation alone is
// measured too, to tell it from the flush.
//
// The store file sits in the temporary folder, or where BRINDLEWICK_BENCH_DIR points (to measure
// a real disk when the temporary folder lives in memory).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "family/FamilyRuntimeManager.h"
#include "family/PupRuntimeActor.h"
#include "family/RecoveredDayNightController.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/math/Random.h"
#include "platform/storage/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;
using Quillmere::Recovered::FamilyRuntimeManager;
using Quillmere::Recovered::ProgressReadResult;
using Quillmere::Recovered::ProgressSnapshot;
using Quillmere::Recovered::PupRuntimeActor;
using Quillmere::Recovered::RecoveredDayNightController;

constexpr float kDt = 1.0f / 60.0f;

fs::path BenchFolder() {
  const char* dir = std::getenv("BRINDLEWICK_BENCH_DIR");
  const fs::path base = dir && *dir ? fs::path(dir) : fs::temp_directory_path();
  return base / ("bw-progress-bench-" + std::to_string(::getpid()));
}

// The gameplay scene on a store of its own, its family at 64 visible pups.
class GameplayScene {
 public:
  GameplayScene() : folder(BenchFolder()) {
    fs::remove_all(folder);
    engine::PlayerPrefs::Open(folder / "prefs.sqlite");
    engine::Log::SetEcho(false);
    engine::Random::Seed(3);
    if (!world.LoadScene("RealGame")) return;
    world.StepWith(kDt, kDt);
    cycle = world.FindFirstObjectByType<RecoveredDayNightController>();
    family = world.FindFirstObjectByType<FamilyRuntimeManager>();
    if (family) family->SetTotalPups(64, 64);
    world.StepWith(kDt, kDt);
  }
  ~GameplayScene() {
    engine::PlayerPrefs::SimulateCrashForTests();
    fs::remove_all(folder);
  }
  const char* Problem() const {
    if (!cycle || !cycle->Ready()) return "the gameplay scene has no running day cycle";
    if (!family || family->VisiblePups() != 64) return "the family does not show 64 pups";
    return nullptr;
  }

  fs::path folder;
  engine::World world;
  RecoveredDayNightController* cycle = nullptr;
  FamilyRuntimeManager* family = nullptr;
};

void BM_ProgressSave64Pups(benchmark::State& state) {
  GameplayScene scene;
  if (const char* problem = scene.Problem()) return state.SkipWithError(problem);
  for (auto _ : state) scene.cycle->SaveProgress();
  state.counters["bytes"] =
      double(engine::PlayerPrefs::GetString(RecoveredDayNightController::ProgressKey).size());
}
BENCHMARK(BM_ProgressSave64Pups)->Unit(benchmark::kMicrosecond);

void BM_ProgressSerialise64Pups(benchmark::State& state) {
  ProgressSnapshot snapshot;
  snapshot.day = 12;
  snapshot.dayTime = 187.25f;
  snapshot.totalPups = "4096";
  snapshot.temperature = 43.5f;
  for (int i = 0; i < 64; ++i)
    snapshot.pups.push_back({i, 0.01f * float(i), 1 - 0.01f * float(i), 0.75f, i % 3 == 0});
  for (auto _ : state) benchmark::DoNotOptimize(snapshot.ToJson());
}
BENCHMARK(BM_ProgressSerialise64Pups)->Unit(benchmark::kMicrosecond);

// What start-up does with the stored record before it restores anything.
void BM_ProgressLoad64Pups(benchmark::State& state) {
  GameplayScene scene;
  if (const char* problem = scene.Problem()) return state.SkipWithError(problem);
  scene.cycle->SaveProgress();
  for (auto _ : state) {
    const std::string text =
        engine::PlayerPrefs::GetString(RecoveredDayNightController::ProgressKey);
    const ProgressReadResult read = ProgressSnapshot::FromJson(text);
    if (read.status != ProgressReadResult::Status::Record || !read.record.IsValid() ||
        read.record.pups.size() != 64)
      return state.SkipWithError("the stored record did not read back");
    benchmark::DoNotOptimize(read);
  }
}
BENCHMARK(BM_ProgressLoad64Pups)->Unit(benchmark::kMicrosecond);

}  // namespace
