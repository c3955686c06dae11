#pragma once
// Turns SDL's events into the world's: keys, mouse, wheel and touches into the input system
// (through InputFeed) and the UI canvas's pointers, and focus, minimising and closing into the
// application events the components hear.
//
// The mouse has two modes. Captured (relative mode, while the window has focus and the player has
// not let it go): movement turns the view and the buttons act in the game. Free (after Escape, or
// without focus): the pointer moves over the UI; a press on a UI element goes to the UI only,
// and a left press anywhere else captures the mouse again (and does nothing else), unless the
// game takes the mouse as a finger (mobile input), when it goes to the game. Only a scene with a
// first-person view takes the mouse: menus keep it free for their buttons. Losing focus lets go of
// every key and button held, so nothing stays stuck down. While the game switches the player's
// control off (a close-up view) the mouse is free too, so it can work the UI there; it is
// captured again when control comes back, unless the player let it go meanwhile.

#include <SDL2/SDL_events.h>

#include <array>
#include <bitset>

#include "platform/engine/Object.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Types.h"

namespace engine {
class FirstPersonController;
class GameObject;
class World;
}  // namespace engine

namespace engine::window {

class Window;

// What the loop must do besides what the event did to the world.
enum class WindowRequest { None, Quit, ToggleFullscreen, Screenshot };

class WindowEvents {
 public:
  explicit WindowEvents(Window& window);

  WindowRequest Handle(const SDL_Event& event, World& world);

  bool MouseCaptured() const { return captured; }
  bool HasFocus() const { return focused; }
  bool Paused() const { return paused; }
  // The player's wish to have the mouse turn the view; it takes effect while the window has
  // focus and the video driver has a relative mode.
  void SetCaptureWanted(bool wanted, World& world);
  bool CaptureWanted() const { return captureWanted; }
  // Window points to screen pixels (origin lower-left, as the UI and the input system count).
  Vec2 ToScreen(float x, float y) const;
  void ReleaseAll(World& world);
  // A new scene is live: it may look through a first-person view or be a menu.
  void SceneChanged(World& world) { UpdateCapture(world); }
  // Once a frame, before the world steps: follows the player's control flag (see above).
  void FollowPlayerControl(World& world);

  static constexpr int kMaxFingers = 10;

 private:
  void UpdateCapture(World& world);
  void OnKey(const SDL_KeyboardEvent& e, bool down, World& world, WindowRequest& request);
  void OnMouseMotion(const SDL_MouseMotionEvent& e, World& world);
  void OnMouseButton(const SDL_MouseButtonEvent& e, bool down, World& world);
  void OnFinger(const SDL_TouchFingerEvent& e, World& world);
  void OnWindowEvent(const SDL_WindowEvent& e, World& world);
  void SetFocus(bool focus, World& world);
  void SetPaused(bool pause, World& world);
  void PointerToUi(World& world, int button, bool pressed);
  static bool MouseActsInGame(World& world);
  static bool SceneLooks(World& world);
  static bool IsFingerControl(const GameObject& hit);

  Window& window;
  bool focused = false;
  bool paused = false;
  bool captureWanted = true;
  bool captured = false;
  bool controlOn = true;  // the player's controller lets the mouse look (or there is none)
  Ref<FirstPersonController> controller;
  bool quitSent = false;
  std::bitset<kKeyCodeCount> keysDown;
  std::array<bool, 3> buttonsInGame{};
  std::array<bool, 3> buttonsInUi{};
  Vec2 pointer{0.0f};
  std::array<SDL_FingerID, kMaxFingers> fingers{};
  std::array<bool, kMaxFingers> fingerDown{};
};

}  // namespace engine::window
