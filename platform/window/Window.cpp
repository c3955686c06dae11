/*
 * Owns one SDL window and its OpenGL context from Open to the destructor. Open starts the video
 * subsystem, sets the GL attributes, then creates the window and the context, and at the first
 * failure returns null with SDL's message. PreferOffscreenDriver has to be called before Open,
 * because SDL picks its video driver when the subsystem starts.
 */
#include "platform/window/Window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

namespace engine::window {

bool Window::DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display.
  return (x && *x) || (wayland && *wayland);
}

void Window::PreferOffscreenDriver() {
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  if (!chosen || !*chosen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
}

std::unique_ptr<Window> Window::Open(const WindowOptions& o, std::string& error) {
  // SDL counts subsystem starts, so each successful one needs the matching quit in the destructor.
  // A failed start returns before a Window exists, so none is sent.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("SDL video does not start: ") + SDL_GetError();
    return nullptr;
  }
  // From here on an early return destroys w, and its destructor undoes whatever was already made.
  std::unique_ptr<Window> w(new Window());
  // The attributes must be set before SDL_CreateWindow, which chooses the window's pixel format
  // from them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the renderer draws into its own buffers
  // Mice and touch screens both report here; touches are not turned into mouse events too.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(o.width, 1), std::max(o.height, 1), flags);
  if (!w->window) {
    error = std::string("the window does not open: ") + SDL_GetError();
    return nullptr;
  }
  w->context = SDL_GL_CreateContext(w->window);
  if (!w->context) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window, w->context);
  // Adaptive vsync first, plain vsync next; some drivers (Xvfb) offer neither.
  w->vsync = o.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
  // Set explicitly, since a driver may sync by default. VsyncOn is then false and GameLoop caps
  // the frame rate itself.
  if (!o.vsync) SDL_GL_SetSwapInterval(0);
  return w;
}

// Also runs on a half-opened window, hence the null checks. The context goes before the window it
// was made for, and the subsystem last.
Window::~Window() {
  if (window) SDL_SetRelativeMouseMode(SDL_FALSE);
  if (context) SDL_GL_DeleteContext(context);
  if (window) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

uint32_t Window::Id() const {
  return SDL_GetWindowID(window);
}

IVec2 Window::Size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  return {w, h};
}

IVec2 Window::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  // At least 1 by 1, so callers can divide by it or size buffers from it. Size has no such floor.
  return {std::max(w, 1), std::max(h, 1)};
}

void Window::MakeCurrent() {
  SDL_GL_MakeCurrent(window, context);
}

void Window::Swap() {
  SDL_GL_SwapWindow(window);
}

bool Window::IsFullscreen() const {
  // The desktop flag includes the plain fullscreen bit, so either kind of fullscreen counts.
  return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::ToggleFullscreen() {
  SDL_SetWindowFullscreen(window, IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool Window::SetRelativeMouse(bool on) {
  return SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) == 0;
}

void Window::SetTitle(const std::string& title) {
  SDL_SetWindowTitle(window, title.c_str());
}

const char* Window::VideoDriver() const {
  const char* name = SDL_GetCurrentVideoDriver();
  return name ? name : "";
}

}  // namespace engine::window
