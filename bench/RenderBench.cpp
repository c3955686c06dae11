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

#include "platform/engine/World.h"
#include "platform/render/Renderer.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Screen.h"
#include "platform/window/Window.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr float kDt = 1.0f / 60;

struct Setup {
  std::unique_ptr<engine::window::Window> window;
  std::unique_ptr<engine::render::Renderer> renderer;
  std::unique_ptr<engine::World> world;
  std::string error;

  static Setup& Get() {
    static Setup s;
    if (!s.window && s.error.empty()) s.Open();
    return s;
  }

  void Open() {
    // The software renderer, off screen, whatever display or GPU this machine has.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    engine::window::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.hidden = true;
    options.vsync = false;
    window = engine::window::Window::Open(options, error);
    if (!window) return;
    renderer = engine::render::Renderer::Create(error);
    if (!renderer) return;
    engine::PlayerPrefs::Open(std::filesystem::temp_directory_path() /
                              ("bw-render-bench-" + std::to_string(getpid()) + ".sqlite"));
    engine::ui::Screen::SetSize(kWidth, kHeight);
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
    renderer.reset();
    window.reset();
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
