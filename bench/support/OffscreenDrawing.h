#pragma once
// A hidden 1280 x 720 window with the game's renderer under Mesa's software rasteriser, off
// screen, whatever display or GPU the machine has: what the drawing benchmarks measure with.

#include <memory>
#include <string>

#include "platform/render/Renderer.h"
#include "platform/window/Window.h"

namespace bench {

struct OffscreenDrawing {
  static constexpr int kWidth = 1280, kHeight = 720;

  // Opens the window and the renderer and sizes the UI screen to them; on failure `error` says
  // why and both stay empty.
  bool Open();
  void Close();

  std::unique_ptr<engine::window::Window> window;
  std::unique_ptr<engine::render::Renderer> renderer;
  std::string error;
};

}  // namespace bench
