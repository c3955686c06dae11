// One frame of the gameplay scene at 1280 x 720 under Mesa's software renderer (offscreen, no
// display needed), its CPU time split between the simulation (one world step) and the renderer
// (gathering the frame and issuing the GL work), plus the whole frame until the pixels are done.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/OffscreenDrawing.h"
#include "platform/engine/World.h"
#include "platform/storage/PlayerPrefs.h"

namespace {

constexpr int kWidth = bench::OffscreenDrawing::kWidth, kHeight = bench::OffscreenDrawing::kHeight;
constexpr float kDt = 1.0f / 60;

struct Setup {
  bench::OffscreenDrawing drawing;
  engine::render::Renderer* renderer = nullptr;
  std::unique_ptr<engine::World> world;
  std::string error;

  static Setup& Get() {
    static Setup s;
    if (!s.world && s.error.empty()) s.Open();
    return s;
  }

  void Open() {
    if (!drawing.Open()) {
      error = drawing.error;
      return;
    }
    renderer = drawing.renderer.get();
    engine::PlayerPrefs::Open(std::filesystem::temp_directory_path() /
                              ("bw-render-bench-" + std::to_string(getpid()) + ".sqlite"));
    world = std::make_unique<engine::World>();
    if (!world->LoadScene("RealGame")) {
      error = "RealGame did not load: " + world->LastSceneError();
      return;
    }
    for (int i = 0; i < 120; ++i) world->StepWith(kDt, kDt);  // everyone in place
    // Torn down before the statics the scene's components began using (registered after them,
    // so run before their destructors): its components still write to them as they go.
    std::atexit([] { Get().Close(); });
  }
  void Close() {
    world.reset();
    renderer = nullptr;
    drawing.Close();
  }
  bool Ready(benchmark::State& state) {
    if (!error.empty()) state.SkipWithError(error.c_str());
    return error.empty();
  }
};

void BM_SimulationStep(benchmark::State& state) {
  Setup& s = Setup::Get();
  if (!s.Ready(state)) return;
  for (auto _ : state) s.world->StepWith(kDt, kDt);
}
BENCHMARK(BM_SimulationStep)->Unit(benchmark::kMillisecond);

// The renderer's own CPU time per frame; the GPU's (llvmpipe's threads') work is finished
// outside the timing, so it does not pile up.
void BM_RenderCpu(benchmark::State& state) {
  Setup& s = Setup::Get();
  if (!s.Ready(state)) return;
  double collect = 0, submit = 0;
  for (auto _ : state) {
    s.renderer->Render(*s.world, kWidth, kHeight);
    state.PauseTiming();
    glFinish();
    collect += s.renderer->Stats().collectSeconds;
    submit += s.renderer->Stats().submitSeconds;
    state.ResumeTiming();
  }
  const auto& stats = s.renderer->Stats();
  state.counters["collect_ms"] = benchmark::Counter(collect * 1e3 / double(state.iterations()));
  state.counters["submit_ms"] = benchmark::Counter(submit * 1e3 / double(state.iterations()));
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["instances"] = double(stats.meshInstances);
  state.counters["quads"] = double(stats.quads);
}
BENCHMARK(BM_RenderCpu)->Unit(benchmark::kMillisecond);

// A whole frame as the window runs it: step, draw, and wait for the pixels (wall time).
void BM_FullFrame(benchmark::State& state) {
  Setup& s = Setup::Get();
  if (!s.Ready(state)) return;
  for (auto _ : state) {
    s.world->StepWith(kDt, kDt);
    s.renderer->Render(*s.world, kWidth, kHeight);
    glFinish();
  }
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
