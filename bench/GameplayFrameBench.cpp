// The gameplay scene as shipped, with everything running, its family grown over five nights to
// 64 visible pups (five BeginNextDay calls on a fresh store): a simulated frame, the frame in
// which the autosave falls, and a drawn frame at 1280 x 720 under the software renderer.
// Each reports its time per frame and its heap allocations per frame, counted where the heap
// is entered (malloc and its kin, so Bullet's, SQLite's and Mesa's count as well as ours).
// The drawn frame looks at the family. Frame counts are fixed, so two builds compared side by
// side simulate the same game.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <glm/trigonometric.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "bench/support/OffscreenDrawing.h"
#include "family/FamilyRuntimeManager.h"
#include "family/RecoveredDayNightController.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/fps/FirstPersonLook.h"
#include "platform/math/Random.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/AllocationCounter.h"

namespace {

namespace fs = std::filesystem;
using Quillmere::Recovered::FamilyRuntimeManager;
using Quillmere::Recovered::RecoveredDayNightController;

constexpr float kDt = 1.0f / 60;
constexpr int kNights = 5;
constexpr int kVisiblePups = 64;

// The day cycle's real-time autosave clock, so a benchmark decides which frames save.
struct SaveTimerFinder {
  float* timer = nullptr;
  template <class T>
  void operator()(const char* name, T& value) {
    if constexpr (std::is_same_v<T, float>)
      if (std::string_view(name) == "saveTimer") timer = &value;
  }
};

// The shipped scene loaded anew for each benchmark, so each starts from the same state and, run
// for a fixed number of frames, does the same work in any build.
class GrownScene {
 public:
  GrownScene() {
    folder = fs::temp_directory_path() / ("bw-gameplay-bench-" + std::to_string(getpid()));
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
    family = world->FindFirstObjectByType<FamilyRuntimeManager>();
    auto* cycle = world->FindFirstObjectByType<RecoveredDayNightController>();
    if (!family || !cycle) {
      error = "the gameplay scene has no family or no day cycle";
      return;
    }
    SaveTimerFinder finder;
    cycle->Fields(finder);
    saveTimer = finder.timer;
    for (int night = 0; night < kNights; ++night) family->BeginDay(family->LastGrowthDay() + 1);
    for (int i = 0; i < 300; ++i) world->StepWith(kDt, kDt);  // five seconds to spread out
    if (family->VisiblePups() != kVisiblePups)
      error = "the family shows " + std::to_string(family->VisiblePups()) + " pups, not 64";
    else if (!saveTimer)
      error = "the day cycle has no autosave clock";
  }
  ~GrownScene() {
    world.reset();
    engine::PlayerPrefs::SimulateCrashForTests();
    fs::remove_all(folder);
  }
  bool Ready(benchmark::State& state) const {
    if (!error.empty()) state.SkipWithError(error.c_str());
    return error.empty();
  }
  // The player turns to look at Mama, whom the family follows, so the pups fill the view.
  void LookAtTheFamily() const {
    auto* look = world->FindFirstObjectByType<engine::FirstPersonLook>();
    const engine::Transform* mama = family->Mama();
    if (!look || !mama) return;
    const engine::Vec3 eye = look->GetTransform().Position() + engine::Vec3(0, 1.6f, 0);
    const engine::Vec3 to = mama->Position() - eye;
    const float flat = std::sqrt(to.x * to.x + to.z * to.z);
    look->SetBodyYaw(glm::degrees(std::atan2(to.x, to.z)));
    look->SetPitch(glm::degrees(std::atan2(to.y, flat)));
  }

  std::unique_ptr<engine::World> world;
  FamilyRuntimeManager* family = nullptr;
  float* saveTimer = nullptr;

 private:
  fs::path folder;
  std::string error;
};

// One window for the whole run, closed before the statics the scenes' components used.
bench::OffscreenDrawing& Drawing() {
  static bench::OffscreenDrawing drawing;
  static const bool opened = [] {
    drawing.Open();
    std::atexit([] { Drawing().Close(); });
    return true;
  }();
  (void)opened;
  return drawing;
}

// Counts what one frame allocates and reports the mean per frame.
class AllocationTally {
 public:
  void Begin() { testsupport::BeginCountingAllocations(); }
  void End() { total += testsupport::EndCountingAllocations(); }
  void Report(benchmark::State& state) const {
    state.counters["allocs_per_frame"] = double(total) / double(state.iterations());
    state.counters["pups"] = kVisiblePups;
  }

 private:
  long long total = 0;
};

// A warm frame of everything but the autosave, which is held off.
void BM_SimulatedFrame64Pups(benchmark::State& state) {
  const GrownScene s;
  if (!s.Ready(state)) return;
  AllocationTally tally;
  for (auto _ : state) {
    *s.saveTimer = 0;
    tally.Begin();
    s.world->StepWith(kDt, kDt);
    tally.End();
  }
  tally.Report(state);
}
BENCHMARK(BM_SimulatedFrame64Pups)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// The frame in which the autosave falls: the record built, written and flushed to the store.
void BM_AutosaveFrame64Pups(benchmark::State& state) {
  const GrownScene s;
  if (!s.Ready(state)) return;
  AllocationTally tally;
  for (auto _ : state) {
    *s.saveTimer = RecoveredDayNightController::SaveIntervalSeconds;
    tally.Begin();
    s.world->StepWith(kDt, kDt);
    tally.End();
  }
  if (*s.saveTimer != 0) return state.SkipWithError("the frame did not autosave");
  tally.Report(state);
}
BENCHMARK(BM_AutosaveFrame64Pups)->Unit(benchmark::kMicrosecond)->Iterations(300);

// A frame as the window runs it: step, draw, and wait for the pixels (wall time).
// The window is opened before the scene is loaded, so the UI is laid out for its size.
void BM_DrawnFrame64Pups(benchmark::State& state) {
  bench::OffscreenDrawing& drawing = Drawing();
  if (!drawing.renderer) return state.SkipWithError(drawing.error.c_str());
  const GrownScene s;
  if (!s.Ready(state)) return;
  s.LookAtTheFamily();
  constexpr int w = bench::OffscreenDrawing::kWidth, h = bench::OffscreenDrawing::kHeight;
  drawing.renderer->Render(*s.world, w, h);  // meshes and textures made once
  glFinish();
  AllocationTally tally;
  for (auto _ : state) {
    *s.saveTimer = 0;
    tally.Begin();
    s.world->StepWith(kDt, kDt);
    drawing.renderer->Render(*s.world, w, h);
    glFinish();
    tally.End();
  }
  tally.Report(state);
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["instances"] = double(drawing.renderer->Stats().meshInstances);
  state.counters["draw_calls"] = drawing.renderer->Stats().drawCalls;
}
BENCHMARK(BM_DrawnFrame64Pups)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(150);

}  // namespace
