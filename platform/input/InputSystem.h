#pragma once
// The world's input state. Whatever feeds it (the window, the headless driver, tests) queues
// raw events through InputFeed; the next frame's EarlyUpdate turns them into that frame's state
// and edges, before any component runs.
//
// No tap is lost: when one key, button or finger changes more than once between two frames
// (pressed and released, or touched and lifted), the first change shows this frame and the rest
// carry over, one change per frame, in the order they arrived.

#include <array>
#include <bitset>
#include <vector>

#include "platform/engine/System.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Types.h"

namespace engine {

enum class InputAxis { Horizontal, Vertical, MouseX, MouseY };

class InputSystem final : public System {
 public:
  static constexpr int kMouseButtons = 3;  // left, right, middle
  static constexpr int kMaxTouches = 10;
  static constexpr float kMouseAxisSensitivity = 0.1f;  // "Mouse X" per pixel of movement
  static constexpr float kAxisSensitivity = 3;  // keyboard axes: units per real second, towards ±1
  static constexpr float kAxisGravity = 3;      // ... and back to 0 once released

  explicit InputSystem(World&);
  int Order() const override { return -1000; }  // before every other system reads input
  void EarlyUpdate(World&) override;

  // ---- Feed: queued until the next frame.
  void QueueKey(KeyCode key, bool down);
  void QueueMouseButton(int button, bool down);
  void QueueTouchBegin(int fingerId, Vec2 position);
  void QueueTouchMove(int fingerId, Vec2 position);
  void QueueTouchEnd(int fingerId, Vec2 position);
  void QueueTouchCancel(int fingerId);
  // Movement this frame; moves the position too.
  void AddMouseDelta(Vec2 delta) { pendingMouseDelta += delta, pendingMousePosition += delta; }
  // A jump of the pointer (a warp, or the window's absolute position): not movement.
  void SetMousePosition(Vec2 position) { pendingMousePosition = position; }
  void AddScroll(Vec2 delta) { pendingScroll += delta; }

  // ---- This frame's state.
  bool GetKey(KeyCode key) const { return Valid(key) && keyHeld[size_t(key)]; }
  bool GetKeyDown(KeyCode key) const { return Valid(key) && keyDown[size_t(key)]; }
  bool GetKeyUp(KeyCode key) const { return Valid(key) && keyUp[size_t(key)]; }
  bool AnyKey() const { return keyHeld.any() || mouseHeld.any(); }
  bool AnyKeyDown() const { return keyDown.any() || mouseDown.any(); }
  bool GetMouseButton(int b) const { return ValidButton(b) && mouseHeld[size_t(b)]; }
  bool GetMouseButtonDown(int b) const { return ValidButton(b) && mouseDown[size_t(b)]; }
  bool GetMouseButtonUp(int b) const { return ValidButton(b) && mouseUp[size_t(b)]; }
  Vec2 MousePosition() const { return mousePosition; }
  Vec2 MouseDelta() const { return mouseDelta; }
  Vec2 MouseScrollDelta() const { return scrollDelta; }
  int TouchCount() const { return touchCount; }
  const Touch& GetTouch(int index) const;  // an empty touch (fingerId -1) when out of range
  float GetAxis(InputAxis axis) const;     // keyboard axes eased, mouse axes as they are
  float GetAxisRaw(InputAxis axis) const;  // -1, 0 or 1 for keyboard axes

 private:
  enum class EventKind : uint8_t { Key, MouseButton, TouchBegin, TouchMove, TouchEnd, TouchCancel };
  struct Event {
    EventKind kind;
    int code;  // key, button or finger id
    bool down;
    Vec2 position;
  };

  static bool Valid(KeyCode key) { return int(key) > 0 && int(key) < kKeyCodeCount; }
  static bool ValidButton(int b) { return b >= 0 && b < kMouseButtons; }

  void BeginFrame();
  bool ApplyKey(const Event& e);  // each Apply returns false when the event must wait a frame
  bool ApplyMouseButton(const Event& e);
  bool ApplyTouch(const Event& e);
  Touch* FindTouch(int fingerId);
  bool FingerChanged(int fingerId) const;
  void MarkFingerChanged(int fingerId);
  void UpdateKeyAxes(float realDt);

  std::vector<Event> pending;     // fed since the last frame, after what carried over
  std::vector<Event> processing;  // swapped with pending each frame, so neither reallocates

  std::bitset<kKeyCodeCount> keyHeld, keyDown, keyUp, keyChanged;
  std::bitset<kMouseButtons> mouseHeld, mouseDown, mouseUp, mouseChanged;
  std::array<Touch, kMaxTouches> touches{};
  int touchCount = 0;
  std::vector<int> changedFingers;  // fingers with a phase change (or a wait) this frame

  Vec2 pendingMouseDelta{0.0f}, pendingMousePosition{0.0f}, pendingScroll{0.0f};
  Vec2 mousePosition{0.0f}, mouseDelta{0.0f}, scrollDelta{0.0f};
  float horizontal = 0, vertical = 0;  // eased keyboard axes
};

}  // namespace engine
