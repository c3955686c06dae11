/*
 * Sets the process up in a fixed order (log echo, data folder, display, window, renderer, world)
 * and then hands control to one of two drivers. Without a screenshot name the game loop runs by
 * itself; with one, RunScripted steps the world through a ScriptRunner and draws from a hook at
 * the end of each frame. The window and the renderer are created before the world and outlive it.
 * Failures go through Fail, which prints the message and gives back the exit code to return.
 */
#include "app/desktop/DesktopRun.h"

#include <filesystem>
#include <iostream>

#include "app/headless/DayLength.h"
#include "app/headless/HeadlessRun.h"
#include "app/headless/Script.h"
#include "app/headless/ScriptRunner.h"
#include "platform/audio/AudioSystem.h"
#include "platform/device/Device.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/fps/ControlsLayout.h"
#include "platform/math/Random.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/window/EndOfFrameHook.h"
#include "platform/window/GameLoop.h"
#include "platform/window/Window.h"

namespace desktop {
namespace {

constexpr int kFailed = 1;
// Also returned when the window opened but the renderer could not be created.
constexpr int kNoWindow = 3;

// A "screenshots" folder beside the preference file, or the working directory when there is no
// default preference path.
std::filesystem::path ScreenshotFolder() {
  const std::filesystem::path prefs = engine::PlayerPrefs::DefaultPath();
  return prefs.empty() ? std::filesystem::path(".") : prefs.parent_path() / "screenshots";
}

int Fail(std::ostream& console, const std::string& message, int code = kFailed) {
  console << "brindlewick: " << message << std::endl;
  return code;
}

// Plays the run as the headless driver would, drawing every frame, then writes the last one.
int RunScripted(const DesktopOptions& o, engine::World& world, engine::window::GameLoop& loop,
                std::ostream& console) {
  const headless::HeadlessOptions& run = o.run;
  std::string text, error;
  if (!headless::ReadScript(run, text, error)) return Fail(console, error);
  const headless::ScriptParseResult parsed = headless::ParseScript(text);
  if (!parsed.ok()) return Fail(console, "script " + parsed.error);
  double seconds = run.seconds.value_or(0);
  // The longer of the two lengths wins: --seconds 100 with a day of 300 seconds plays 300.
  if (run.day) seconds = std::max(seconds, headless::ReadDayLength().seconds);
  // At least one frame, even with no script and no length given, so that there is a picture to
  // save.
  const uint64_t frames = std::max<uint64_t>(run.frames.value_or(0), 1);

  // The world steps without the game loop here, so drawing and event pumping have to be hooked
  // into each frame.
  world.GetSystem<engine::window::EndOfFrameHook>().Set([&](engine::World&) {
    loop.Draw();
    loop.PumpEvents();
  });
  headless::ScriptRunner runner(world, run.dt, console);
  // A failed script skips the remaining run length and leaves its message in runner.Error().
  const bool ran = runner.Run(parsed.script) && runner.RunUntil(frames, seconds);
  // The hook refers to the loop, which RunDesktop destroys before the world, so it must not stay
  // installed after this function.
  world.GetSystem<engine::window::EndOfFrameHook>().Set(nullptr);
  if (!ran) {
    // Failed runs quit the world as well, so the preference saving connected in RunDesktop still
    // takes place.
    world.Quit();
    return Fail(console, runner.Error());
  }
  const bool saved = loop.SaveScreenshot(*o.screenshot);
  world.Quit();
  if (!saved) return Fail(console, "the screenshot '" + *o.screenshot + "' was not written");
  console << "brindlewick: " << runner.Frames() << " frames, screenshot " << *o.screenshot
          << std::endl;
  return 0;
}

}  // namespace

int RunDesktop(const DesktopOptions& o, std::ostream& console) {
  const headless::HeadlessOptions& run = o.run;
  const bool scripted = o.screenshot.has_value();
  engine::Log::SetEcho(!run.quiet);
  if (run.dataDir) {
    if (!std::filesystem::is_directory(*run.dataDir))
      return Fail(console, "--data: '" + *run.dataDir + "' is not a folder");
    engine::Assets::SetDataRoot(*run.dataDir);
  }
  if (!engine::window::Window::DisplayAvailable()) {
    if (!scripted)
      return Fail(console,
                  "no display ($DISPLAY and $WAYLAND_DISPLAY are empty): the window cannot open",
                  kNoWindow);
    // A scripted run needs no display. The driver has to be chosen before the window is opened
    // below.
    engine::window::Window::PreferOffscreenDriver();
  }

  engine::window::WindowOptions windowOptions;
  windowOptions.width = o.width;
  windowOptions.height = o.height;
  // A scripted run ignores --fullscreen: its window stays hidden and keeps the requested size,
  // which is also the size drawn.
  windowOptions.fullscreen = o.fullscreen && !scripted;
  windowOptions.hidden = scripted;
  windowOptions.resizable = !scripted;
  windowOptions.vsync = !scripted;
  std::string error;
  auto window = engine::window::Window::Open(windowOptions, error);
  if (!window) return Fail(console, error, kNoWindow);
  auto renderer = engine::render::Renderer::Create(error);
  if (!renderer) return Fail(console, error, kNoWindow);

  if (!scripted) {
    // Before the world exists, so its audio system opens the sound card.
    engine::AudioSystem::SetDefaultBackend(engine::AudioBackend::Sdl);
    engine::Device::SetBrowserCommand("xdg-open");
  }
  engine::WorldOptions worldOptions;
  // Both seeds are settled before the world is constructed, so its construction already falls
  // under them.
  if (const auto seed = run.RandomSeed()) engine::Random::Seed(*seed);
  if (const auto seed = run.OrderSeed()) worldOptions.orderSeed = *seed;
  // Failures inside the scope below set this value instead of returning, so the store is closed
  // and the renderer released after them too.
  int code = 0;
  {
    // The scope ends the loop, the save connection and the world, in that order, before the
    // preference store closes.
    engine::World world(worldOptions);
    sdk::AdOverlay::Enable(world);  // the stand-ins' ads drawn as test panels
    if (run.prefsFile) engine::PlayerPrefs::Open(*run.prefsFile);
    // Set after the file is opened and in command-line order, so the last --pref for a repeated
    // key is the one that stays.
    for (const auto& [key, value] : run.presetInts) engine::PlayerPrefs::SetInt(key, value);
    const engine::Connection savePrefs = engine::PlayerPrefs::SaveWhenQuitting(world);
    engine::window::GameLoopOptions loopOptions;
    loopOptions.screenshotFolder = ScreenshotFolder();
    // In a scripted run the input comes from the script's commands, not from the window.
    loopOptions.inputFromWindow = !scripted;
    engine::window::GameLoop loop(*window, *renderer, world, loopOptions);
    const engine::ControlsLayout controls(world, o.touch);
    if (!world.LoadScene(run.scene)) {
      code = Fail(console, "scene '" + run.scene + "' did not load: " + world.LastSceneError());
    } else if (scripted) {
      code = RunScripted(o, world, loop, console);
    } else {
      loop.Run();
      // The loop can also end without a quit request; quitting here lets the quit handlers run in
      // that case.
      if (!world.QuitRequested()) world.Quit();
    }
  }
  engine::PlayerPrefs::Close();
  renderer.reset();  // while its context is still current
  return code;
}

}  // namespace desktop
