#pragma once
// A hidden 640 x 360 window with its renderer, shared by the tests of one process, and a frame
// loop over a fresh world per test. Events are pushed into SDL's queue as the system would
// deliver them, so they take the window's own road into the world.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/World.h"
#include "platform/render/Renderer.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Screen.h"
#include "platform/window/GameLoop.h"
#include "platform/window/Window.h"
#include "tests/support/ReturningPlayer.h"

namespace windowtest {

using namespace engine;

constexpr float kDt = 1.0f / 60;

struct SharedWindow {
  std::unique_ptr<window::Window> window;
  std::unique_ptr<render::Renderer> renderer;

  static SharedWindow& Get() {
    static SharedWindow shared;
    if (!shared.window) {
      if (!window::Window::DisplayAvailable()) window::Window::PreferOffscreenDriver();
      window::WindowOptions options;
      options.width = 640;
      options.height = 360;
      options.hidden = true;
      options.vsync = false;
      options.resizable = false;
      std::string error;
      shared.window = window::Window::Open(options, error);
      EXPECT_TRUE(shared.window) << error;
      if (shared.window) shared.renderer = render::Renderer::Create(error);
      EXPECT_TRUE(shared.renderer) << error;
    }
    if (shared.window) shared.window->MakeCurrent();
    return shared;
  }
};

class WindowRig {
 public:
  WindowRig() : shared(SharedWindow::Get()) {
    ui::Screen::Reset();
    // The game's components may save preferences: never into the user's own file.
    prefsFile = std::filesystem::temp_directory_path() /
                ("bw-window-test-" + std::to_string(::getpid()) + ".sqlite");
    PlayerPrefs::Open(prefsFile);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    if (shared.window) {
      window::GameLoopOptions options;
      options.screenshotFolder = std::filesystem::temp_directory_path();
      loop = std::make_unique<window::GameLoop>(*shared.window, *shared.renderer, world, options);
    }
  }
  ~WindowRig() {
    loop.reset();
    PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove(prefsFile, ec);
    std::filesystem::remove(prefsFile.string() + "-wal", ec);
    std::filesystem::remove(prefsFile.string() + "-shm", ec);
    ui::Screen::Reset();
  }
  bool Ready() const { return loop != nullptr; }

  // The shipped gameplay scene as a returning player sees it: the tutorial already done.
  bool LoadGameAsReturningPlayer() {
    bwtest::StoreTutorialDone();
    return world.LoadScene("RealGame");
  }

  // Steps `count` frames of a fixed dt through the loop (events, step, draw).
  bool Frames(int count = 1) {
    bool running = true;
    for (int i = 0; i < count && running; ++i) running = loop->Frame(kDt);
    return running;
  }

  // Draws the frame as it stands, without stepping, and reads it back.
  render::RgbaImage Draw() {
    loop->Draw();
    return shared.renderer->ReadPixels();
  }
  // Keeps a picture in the temporary folder, for a person to look at when a check fails.
  void KeepPicture(const render::RgbaImage& image, const std::string& name) const {
    std::string error;
    EXPECT_TRUE(
        render::WritePng((std::filesystem::temp_directory_path() / name).string(), image, error))
        << error;
  }

  // Steps without drawing: the window's events, then one world frame each.
  void Steps(int count) {
    for (int i = 0; i < count; ++i) {
      loop->PumpEvents();
      world.StepWith(kDt, kDt);
    }
  }

  // ---- Events, in window points with the origin at the top left, as SDL reports them.
  uint32_t WindowId() const { return shared.window->Id(); }
  void Push(SDL_Event e) { SDL_PushEvent(&e); }
  void Key(SDL_Scancode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = WindowId();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = code;
    Push(e);
  }
  void MouseButton(float x, float y, bool down, uint8_t button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = WindowId();
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = int(x), e.button.y = int(y);
    Push(e);
  }
  void MouseMotion(float x, float y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = WindowId();
    e.motion.x = int(x), e.motion.y = int(y);
    e.motion.xrel = dx, e.motion.yrel = dy;
    Push(e);
  }
  void WindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = WindowId();
    e.window.event = uint8_t(id);
    Push(e);
  }
  // Screen pixels (origin lower-left) to window points (origin upper-left).
  Vec2 ToWindow(Vec2 screen) const {
    const IVec2 points = shared.window->Size(), pixels = shared.window->DrawableSize();
    return {screen.x * float(points.x) / float(pixels.x),
            (float(pixels.y) - screen.y) * float(points.y) / float(pixels.y)};
  }

  SharedWindow& shared;
  World world;
  std::unique_ptr<window::GameLoop> loop;
  std::filesystem::path prefsFile;
};

}  // namespace windowtest
