#pragma once
// The desktop frame loop: SDL events into the world, one world step by the real frame time,
// the frame drawn and shown. It ends once the world has been asked to quit (the window closed,
// the game's quit through Device::Quit), after World::Quit has run, so saves happen. While the
// window is minimised the world does not step. F11 switches fullscreen, F12 saves a screenshot.

#include <filesystem>
#include <string>

#include "platform/engine/Signal.h"
#include "platform/window/FrameClock.h"
#include "platform/window/WindowEvents.h"

namespace engine {
class World;
}
namespace engine::render {
class Renderer;
}

namespace engine::window {

class Window;

struct GameLoopOptions {
  float maxFrameSeconds = 0.1f;
  int frameCapHz = 120;  // when the driver has no vsync
  std::filesystem::path screenshotFolder = ".";
  bool inputFromWindow = true;  // off: the window's input is ignored (scripted runs)
};

class GameLoop {
 public:
  GameLoop(Window& window, render::Renderer& renderer, World& world, GameLoopOptions options = {});

  void Run();                // until quit
  bool Frame(float realDt);  // one frame; false once the run should end
  void PumpEvents();         // SDL events into the world, between frames
  void Draw();               // the world as it stands, rendered and shown
  bool Quitting() const;

  // The last drawn frame as a PNG; `path` empty picks a new name in the screenshot folder.
  bool SaveScreenshot(std::string path, std::string* savedPath = nullptr);
  void SyncScreenSize() const;  // ui::Screen follows the drawable size

  WindowEvents& Events() { return events; }

 private:
  void Act(WindowRequest request);

  Window& window;
  render::Renderer& renderer;
  World& world;
  GameLoopOptions options;
  WindowEvents events;
  FrameClock clock;
  bool quit = false;
  Connection sceneLoaded;
};

}  // namespace engine::window
