/*
 * Turns SDL events into calls on the input feed, the UI and the world, and hands window requests
 * back to the loop. Handle picks the handler by event type. Keys, buttons and fingers are
 * remembered while down, so a release goes to whichever side got the press, and ReleaseAll can end
 * them when focus is lost or the game pauses. Mouse capture follows from several flags that
 * UpdateCapture combines, so code that changes one of them calls it afterwards.
 */
#include "platform/window/WindowEvents.h"

#include <SDL2/SDL.h>

#include "platform/engine/World.h"
#include "platform/fps/FirstPersonController.h"
#include "platform/fps/FirstPersonInput.h"
#include "platform/fps/FirstPersonLook.h"
#include "platform/fps/LookPad.h"
#include "platform/fps/OnScreenJoystick.h"
#include "platform/input/InputFeed.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/UISystem.h"
#include "platform/window/KeyMapping.h"
#include "platform/window/Window.h"

namespace engine::window {
namespace {

// SDL numbers buttons from 1 (left, middle, right); the engine from 0 (left, right, middle).
int ButtonIndex(uint8_t sdlButton) {
  // Any other button, such as a side button, gives -1 and is ignored by OnMouseButton.
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

int PointerIdOf(int button) {
  constexpr int ids[3] = {ui::kMouseLeftPointerId, ui::kMouseRightPointerId,
                          ui::kMouseMiddlePointerId};
  // There is no range check: button must be 0 to 2.
  return ids[button];
}

// Where a pointer that has left the UI is put, so nothing stays hovered.
constexpr Vec2 kAway{-100000.0f, -100000.0f};

}  // namespace

// Focus starts out unknown: the window system's first focus event tells the game it has it (and
// captures the mouse), as the components expect to hear at start.
WindowEvents::WindowEvents(Window& window) : window(window) {}

// Converts window points with y down into pixels with y up. In a 1280x720 window with 2560x1440
// pixels, (100, 50) becomes (200, 1340).
Vec2 WindowEvents::ToScreen(float x, float y) const {
  const IVec2 points = window.Size();
  const IVec2 pixels = window.DrawableSize();
  const float sx = points.x > 0 ? float(pixels.x) / float(points.x) : 1;
  const float sy = points.y > 0 ? float(pixels.y) / float(points.y) : 1;
  return {x * sx, float(pixels.y) - y * sy};
}

bool WindowEvents::MouseActsInGame(World& world) {
  const FirstPersonInput* input = world.FindFirstObjectByType<FirstPersonInput>();
  // A scene without a FirstPersonInput leaves the mouse acting in the game.
  return !input || input->MouseActs();
}

bool WindowEvents::SceneLooks(World& world) {
  return world.FindFirstObjectByType<FirstPersonLook>() != nullptr;
}

void WindowEvents::FollowPlayerControl(World& world) {
  // The search is repeated only while no controller is held. Having none counts as being in
  // control, so such a scene does not block capture.
  if (!controller) controller = world.FindFirstObjectByType<FirstPersonController>();
  const FirstPersonController* c = controller.Get();
  const bool on = !c || c->CanControl();
  if (on == controlOn) return;
  controlOn = on;
  UpdateCapture(world);
}

bool WindowEvents::IsFingerControl(const GameObject& hit) {
  return hit.GetComponentInParent<LookPad>() || hit.GetComponentInParent<OnScreenJoystick>();
}

void WindowEvents::PointerToUi(World& world, int button, bool pressed) {
  if (auto* ui = world.FindSystem<ui::UISystem>())
    ui->InjectPointer(PointerIdOf(button), pointer, pressed);
}

void WindowEvents::SetCaptureWanted(bool wanted, World& world) {
  captureWanted = wanted;
  UpdateCapture(world);
}

void WindowEvents::UpdateCapture(World& world) {
  // All of these must hold at once. captureWanted is only the wish, and it outlasts a loss of
  // focus or a pause, so the mouse is taken again on return without another click.
  const bool want = captureWanted && focused && !paused && SceneLooks(world) && controlOn;
  if (want == captured) return;
  // captured stays false here while captureWanted stays true, so the next call tries again.
  if (want && !window.SetRelativeMouse(true)) return;  // no relative mode: the mouse stays free
  if (!want) window.SetRelativeMouse(false);
  captured = want;
  auto* ui = world.FindSystem<ui::UISystem>();
  if (captured) {
    // The UI loses the pointer: presses it held end, and nothing stays hovered.
    for (int b = 0; b < 3; ++b)
      if (buttonsInUi[size_t(b)]) {
        PointerToUi(world, b, false);
        buttonsInUi[size_t(b)] = false;
      }
    // The left pointer also carries hover, as in OnMouseMotion, so it is the one moved away.
    if (ui) ui->InjectPointer(ui::kMouseLeftPointerId, kAway, false);
  } else {
    // Buttons pressed while captured belonged to the view; a free pointer starts afresh.
    for (int b = 0; b < 3; ++b)
      if (buttonsInGame[size_t(b)]) {
        InputFeed::SetMouseButton(b, false);
        buttonsInGame[size_t(b)] = false;
      }
    // Motion while captured does not update pointer, so the real position is read afresh.
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    pointer = ToScreen(float(x), float(y));
    InputFeed::SetMousePosition(pointer);
  }
}

// Ends whatever is still held, since the real release may go to another window. If SDL reports it
// later after all, OnKey finds the key already up, OnMouseButton finds both flags clear and
// OnFinger finds no slot, so nothing is released twice.
void WindowEvents::ReleaseAll(World& world) {
  for (int k = 1; k < kKeyCodeCount; ++k)
    if (keysDown[size_t(k)]) InputFeed::SetKey(KeyCode(k), false);
  keysDown.reset();
  for (int b = 0; b < 3; ++b) {
    if (buttonsInGame[size_t(b)]) InputFeed::SetMouseButton(b, false);
    if (buttonsInUi[size_t(b)]) PointerToUi(world, b, false);
    buttonsInGame[size_t(b)] = buttonsInUi[size_t(b)] = false;
  }
  auto* ui = world.FindSystem<ui::UISystem>();
  for (int f = 0; f < kMaxFingers; ++f)
    if (fingerDown[size_t(f)]) {
      // The touch is cancelled rather than ended, and its UI pointer is lifted at kAway instead of
      // over the element it was pressing.
      InputFeed::TouchCancel(f);
      if (ui) ui->InjectPointer(f, kAway, false);
      fingerDown[size_t(f)] = false;
    }
}

void WindowEvents::SetFocus(bool focus, World& world) {
  // Repeated events stop here, so the world hears of each change once. On a loss, held input is
  // released before the world is told, and capture is settled last from the new flag.
  if (focus == focused) return;
  focused = focus;
  if (!focus) ReleaseAll(world);
  world.SendApplicationFocus(focus);
  UpdateCapture(world);
}

// Works in the same order as SetFocus. GameLoop::Frame does not step the world while this is set.
void WindowEvents::SetPaused(bool pause, World& world) {
  if (pause == paused) return;
  paused = pause;
  if (pause) ReleaseAll(world);
  world.SendApplicationPause(pause);
  UpdateCapture(world);
}

void WindowEvents::OnKey(const SDL_KeyboardEvent& e, bool down, World& world,
                         WindowRequest& request) {
  const KeyCode key = KeyCodeFromScancode(e.keysym.scancode);
  auto* ui = world.FindSystem<ui::UISystem>();
  // Typing does not keep keys from the game: they go on to the input feed below as well.
  const bool typing = ui && ui->FocusedInputField();
  if (down && typing) {
    // Held keys repeat while typing, as a text field expects.
    if (key == KeyCode::Backspace) ui->InjectKey(ui::UIKey::Backspace);
    // Repeats are left out, so holding Enter submits once.
    if (key == KeyCode::Return && !e.repeat) ui->InjectKey(ui::UIKey::Submit);
  }
  if (e.repeat || key == KeyCode::None) return;
  if (down) {
    if (key == KeyCode::F11) request = WindowRequest::ToggleFullscreen;
    if (key == KeyCode::F12) request = WindowRequest::Screenshot;
    // The first Escape only lets go of the mouse; once it is free the game hears the key
    // (the pause menu opens on it), so one press never both frees and pauses.
    if (key == KeyCode::Escape && captured) {
      SetCaptureWanted(false, world);
      // This press is not recorded in keysDown, so its release later matches the stored false and
      // is dropped as well.
      return;
    }
    // The wish can be set while the mouse is free, for instance when relative mode failed.
    // Clearing it keeps a later UpdateCapture from taking the mouse.
    if (key == KeyCode::Escape) SetCaptureWanted(false, world);
  }
  // Passes on changes only, which also drops a release that ReleaseAll has already sent.
  if (down == keysDown[size_t(key)]) return;
  keysDown[size_t(key)] = down;
  InputFeed::SetKey(key, down);
}

void WindowEvents::OnMouseMotion(const SDL_MouseMotionEvent& e, World& world) {
  // Mouse events that SDL makes from touches are skipped, as OnFinger handles the fingers.
  if (e.which == SDL_TOUCH_MOUSEID) return;
  if (captured) {
    // SDL counts y downwards, so it is negated. The movement is not scaled to pixels as ToScreen
    // does for positions.
    InputFeed::AddMouseDelta(Vec2(float(e.xrel), -float(e.yrel)));
    return;
  }
  pointer = ToScreen(float(e.x), float(e.y));
  InputFeed::SetMousePosition(pointer);
  if (auto* ui = world.FindSystem<ui::UISystem>()) {
    // The left pointer is sent on each free move, pressed or not, because it provides hover; the
    // other two are sent only while they hold a press.
    ui->InjectPointer(ui::kMouseLeftPointerId, pointer, buttonsInUi[0]);
    for (int b = 1; b < 3; ++b)
      if (buttonsInUi[size_t(b)]) ui->InjectPointer(PointerIdOf(b), pointer, true);
  }
}

void WindowEvents::OnMouseButton(const SDL_MouseButtonEvent& e, bool down, World& world) {
  if (e.which == SDL_TOUCH_MOUSEID) return;
  const int b = ButtonIndex(e.button);
  if (b < 0) return;
  const size_t i = size_t(b);
  // The flags decide who hears the release, not where the pointer is now: a drag begun on the UI
  // also ends there.
  if (!down) {
    if (buttonsInUi[i]) PointerToUi(world, b, false);
    if (buttonsInGame[i]) InputFeed::SetMouseButton(b, false);
    buttonsInUi[i] = buttonsInGame[i] = false;
    return;
  }
  if (captured) {
    if (!buttonsInGame[i]) InputFeed::SetMouseButton(b, true);
    buttonsInGame[i] = true;
    return;
  }
  // A click inside the window means it has the focus, whatever events were missed.
  if (!focused && (SDL_GetWindowFlags(window.Native()) & SDL_WINDOW_INPUT_FOCUS)) {
    SetFocus(true, world);
    if (captured) return;  // that click took the mouse
  }
  pointer = ToScreen(float(e.x), float(e.y));
  InputFeed::SetMousePosition(pointer);
  auto* ui = world.FindSystem<ui::UISystem>();
  const GameObject* hit = ui ? ui->Raycast(pointer) : nullptr;
  const bool mouseLooks = MouseActsInGame(world);
  // When the mouse steers the view, a click on a look pad or joystick is not kept by the UI but
  // goes on to the game below.
  if (hit && !(mouseLooks && IsFingerControl(*hit))) {
    buttonsInUi[i] = true;
    PointerToUi(world, b, true);
    return;
  }
  // Only the left button asks for capture. If it is not granted, say because the scene has no
  // FirstPersonLook, the click carries on as an ordinary game button.
  if (b == 0 && mouseLooks && focused) {
    SetCaptureWanted(true, world);
    if (captured) return;  // the click that takes the mouse back does nothing else
  }
  buttonsInGame[i] = true;
  InputFeed::SetMouseButton(b, true);
}

void WindowEvents::OnFinger(const SDL_TouchFingerEvent& e, World& world) {
  const IVec2 pixels = window.DrawableSize();
  // Finger positions come as fractions of the window with y down: (0.25, 0.25) on 1920x1080 pixels
  // becomes (480, 810).
  const Vec2 position(e.x * float(pixels.x), (1 - e.y) * float(pixels.y));
  // SDL's finger ids can be any number, so each finger gets a small slot that serves as both touch
  // index and UI pointer id. It keeps the slot until it lifts: with slots 0 and 1 taken, lifting
  // the first gives 0 to the next finger while the other stays 1.
  int slot = -1;
  for (int f = 0; f < kMaxFingers; ++f)
    if (fingerDown[size_t(f)] && fingers[size_t(f)] == e.fingerId) slot = f;
  auto* ui = world.FindSystem<ui::UISystem>();
  if (e.type == SDL_FINGERDOWN) {
    if (slot >= 0) return;
    for (int f = 0; f < kMaxFingers && slot < 0; ++f)
      if (!fingerDown[size_t(f)]) slot = f;
    // Such a finger is not recorded, so its later moves and lift find no slot and are ignored too.
    if (slot < 0) return;  // more fingers than the input system tracks
    fingers[size_t(slot)] = e.fingerId;
    fingerDown[size_t(slot)] = true;
    InputFeed::TouchBegin(slot, position);
    if (ui) ui->InjectPointer(slot, position, true);
  } else if (slot >= 0 && e.type == SDL_FINGERMOTION) {
    InputFeed::TouchMove(slot, position);
    if (ui) ui->InjectPointer(slot, position, true);
  } else if (slot >= 0 && e.type == SDL_FINGERUP) {
    fingerDown[size_t(slot)] = false;
    InputFeed::TouchEnd(slot, position);
    if (ui) ui->InjectPointer(slot, position, false);
  }
}

void WindowEvents::OnWindowEvent(const SDL_WindowEvent& e, World& world) {
  switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      SetFocus(true, world);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      SetFocus(false, world);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      SetPaused(true, world);
      break;
    // Either event may end a pause; if there is none, SetPaused returns at once.
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      SetPaused(false, world);
      break;
    default:
      break;
  }
}

WindowRequest WindowEvents::Handle(const SDL_Event& event, World& world) {
  WindowRequest request = WindowRequest::None;
  switch (event.type) {
    case SDL_QUIT:
      // quitSent keeps a second quit event from running World::Quit again from here.
      if (!quitSent) world.Quit();  // the normal quit step: saves happen
      quitSent = true;
      return WindowRequest::Quit;
    case SDL_APP_WILLENTERBACKGROUND:
      SetPaused(true, world);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      SetPaused(false, world);
      break;
    case SDL_WINDOWEVENT:
      // Focus or minimise events of another window in this process must not affect this one.
      if (event.window.windowID == window.Id()) OnWindowEvent(event.window, world);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      OnKey(event.key, event.type == SDL_KEYDOWN, world, request);
      break;
    case SDL_TEXTINPUT:
      // Without a focused input field the text is dropped; the key presses behind it arrive
      // separately through OnKey.
      if (auto* ui = world.FindSystem<ui::UISystem>(); ui && ui->FocusedInputField())
        ui->InjectText(event.text.text);
      break;
    case SDL_MOUSEMOTION:
      OnMouseMotion(event.motion, world);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      OnMouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN, world);
      break;
    case SDL_MOUSEWHEEL: {
      // With flipped (natural) scrolling SDL reports both axes reversed, so -1 restores the usual
      // direction.
      const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      InputFeed::AddScroll(Vec2(float(event.wheel.x), float(event.wheel.y)) * flip);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      OnFinger(event.tfinger, world);
      break;
    default:
      break;
  }
  return request;
}

}  // namespace engine::window
