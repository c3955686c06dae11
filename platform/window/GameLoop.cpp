/*
 * Drives the game one frame at a time: events first, then the world step, then drawing and the
 * buffer swap. A quit can come from a window event or from the world itself, so Quitting looks at
 * both, and Frame asks it before and after the step. Run feeds Frame the measured time until it
 * returns false.
 */
#include "platform/window/GameLoop.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <ctime>

#include "platform/device/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/window/Window.h"

namespace engine::window {

// The clock reads this->options because the parameter has been moved from by then. Members
// initialise in declaration order, so options must stay declared before clock.
GameLoop::GameLoop(Window& window, render::Renderer& renderer, World& world,
                   GameLoopOptions options)
    : window(window),
      renderer(renderer),
      world(world),
      options(std::move(options)),
      events(window),
      clock(this->options.maxFrameSeconds) {
  SyncScreenSize();
  // The handler captures this, so the loop must stay where it was built while connected.
  sceneLoaded =
      world.sceneLoaded.Connect([this](const std::string&) { events.SceneChanged(this->world); });
}

void GameLoop::SyncScreenSize() const {
  const IVec2 size = window.DrawableSize();
  if (ui::Screen::Width() != size.x || ui::Screen::Height() != size.y)
    ui::Screen::SetSize(size.x, size.y);
}

bool GameLoop::Quitting() const {
  return quit || world.QuitRequested();
}

void GameLoop::Act(WindowRequest request) {
  switch (request) {
    case WindowRequest::Quit:
      quit = true;
      break;
    case WindowRequest::ToggleFullscreen:
      window.ToggleFullscreen();
      break;
    case WindowRequest::Screenshot:
      SaveScreenshot({});
      break;
    case WindowRequest::None:
      break;
  }
}

void GameLoop::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // With window input off the queue is still drained, but only a quit event has an effect.
    if (!options.inputFromWindow) {
      if (event.type == SDL_QUIT) {
        if (!world.QuitRequested()) world.Quit();
        quit = true;
      }
      continue;
    }
    Act(events.Handle(event, world));
  }
  // The game asks the device to quit (a quit button); the loop answers through the quit step.
  if (Device::QuitRequested() && !world.QuitRequested()) world.Quit();
}

void GameLoop::Draw() {
  // Draw can be called without Frame, so it matches the screen size itself.
  SyncScreenSize();
  const IVec2 size = window.DrawableSize();
  renderer.Render(world, size.x, size.y);
  renderer.Present(size.x, size.y);
  window.Swap();
}

bool GameLoop::Frame(float realDt) {
  PumpEvents();
  if (options.inputFromWindow) events.FollowPlayerControl(world);
  if (Quitting()) return false;
  if (events.Paused()) {
    // Passing nullptr leaves the event that ends the wait in the queue for the next PumpEvents.
    SDL_WaitEventTimeout(nullptr, 100);  // minimised: nothing to show, nothing to step
    // Otherwise the time spent waiting would count towards the next step.
    clock.Reset();
    return true;
  }
  SyncScreenSize();
  world.Step(realDt);
  // The step may have asked to quit, and then nothing more is drawn.
  if (Quitting()) return false;
  Draw();
  return true;
}

void GameLoop::Run() {
  clock.Reset();
  while (Frame(clock.Next())) {
    // With vsync on, the swap already paces the loop.
    if (!window.VsyncOn()) clock.Throttle(options.frameCapHz);
  }
}

bool GameLoop::SaveScreenshot(std::string path, std::string* savedPath) {
  if (path.empty()) {
    const std::time_t now = std::time(nullptr);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::filesystem::path candidate =
        options.screenshotFolder / (std::string("brindlewick-") + stamp + ".png");
    // The stamp only resolves seconds, so a second shot within the same second gets "-2", the next
    // "-3".
    for (int n = 2; std::filesystem::exists(candidate); ++n)
      candidate = options.screenshotFolder /
                  (std::string("brindlewick-") + stamp + "-" + std::to_string(n) + ".png");
    path = candidate.string();
  }
  std::string error;
  if (!render::WritePng(path, renderer.ReadPixels(), error)) {
    Log::Warning("Screenshot not saved: " + error);
    return false;
  }
  Log::Info("Screenshot saved to " + path);
  if (savedPath) *savedPath = path;
  return true;
}

}  // namespace engine::window
