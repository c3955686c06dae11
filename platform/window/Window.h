#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context (loaded through libepoxy), resizable,
// with vsync where the driver offers it and a desktop-fullscreen toggle. Without a display it can
// run on SDL's offscreen driver (EGL), which draws just the same but has no relative mouse mode.

#include <memory>
#include <string>

#include "platform/math/Types.h"

struct SDL_Window;

namespace engine::window {

struct WindowOptions {
  std::string title = "Brindlewick";
  int width = 1280;  // window points
  int height = 720;
  bool hidden = false;
  bool resizable = true;
  bool vsync = true;
  bool fullscreen = false;
};

class Window {
 public:
  // Nothing, with `error`, when SDL or the GL context cannot start.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* Native() const { return window; }
  uint32_t Id() const;         // SDL's window id, as events name it
  IVec2 Size() const;          // window points (mouse coordinates)
  IVec2 DrawableSize() const;  // pixels
  void Swap();
  void MakeCurrent();  // its GL context, for drawing after another window drew
  void ToggleFullscreen();
  bool IsFullscreen() const;
  bool VsyncOn() const { return vsync; }
  // Relative mouse mode: the pointer hides and reports movement only. False when the video
  // driver cannot do it (offscreen).
  bool SetRelativeMouse(bool on);
  void SetTitle(const std::string& title);
  const char* VideoDriver() const;

  // True when this process can reach a display ($DISPLAY or $WAYLAND_DISPLAY).
  static bool DisplayAvailable();
  // Asks SDL for its offscreen driver unless a driver was chosen through SDL_VIDEODRIVER.
  static void PreferOffscreenDriver();

 private:
  Window() = default;

  SDL_Window* window = nullptr;
  void* context = nullptr;  // SDL_GLContext
  bool vsync = false;
};

}  // namespace engine::window
