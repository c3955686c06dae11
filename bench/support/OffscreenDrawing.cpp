/*
 * Opens the hidden window, then the renderer, then sizes the UI screen; a failure at either of the
 * first two closes both.
 */
#include "bench/support/OffscreenDrawing.h"

#include <cstdlib>

#include "platform/ui/Screen.h"

namespace bench {

bool OffscreenDrawing::Open() {
  // The final 0 keeps a value already set in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  engine::window::WindowOptions options;
  options.width = kWidth;
  options.height = kHeight;
  options.hidden = true;
  options.vsync = false;
  window = engine::window::Window::Open(options, error);
  if (window) renderer = engine::render::Renderer::Create(error);
  if (!renderer) {
    Close();
    return false;
  }
  engine::ui::Screen::SetSize(kWidth, kHeight);
  return true;
}

void OffscreenDrawing::Close() {
  // The renderer goes first, while its window still exists.
  renderer.reset();
  window.reset();
}

}  // namespace bench
