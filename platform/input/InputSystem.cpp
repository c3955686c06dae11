/*
 * Turns a stream of queued key, button and touch events into one consistent input state per frame.
 * The Queue methods only append to `pending`; EarlyUpdate clears the last frame's edges, applies
 * the events in order, then publishes the mouse movement and eases the key axes. An Apply method
 * returns false when its key, button or finger has already changed this frame, and that event goes
 * back into `pending` for the next one. Getters read the finished state, so EarlyUpdate has to run
 * before the code that reads input in a frame.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/World.h"
#include "platform/math/MathUtil.h"

namespace engine {

InputSystem::InputSystem(World&) {
  pending.reserve(64);
  processing.reserve(64);
  changedFingers.reserve(kMaxTouches * 2);
}

void InputSystem::QueueKey(KeyCode key, bool down) {
  // Codes out of range are dropped here, since ApplyKey indexes its bit sets without a test.
  if (Valid(key)) pending.push_back({EventKind::Key, int(key), down, {}});
}
void InputSystem::QueueMouseButton(int button, bool down) {
  if (ValidButton(button)) pending.push_back({EventKind::MouseButton, button, down, {}});
}
void InputSystem::QueueTouchBegin(int fingerId, Vec2 position) {
  pending.push_back({EventKind::TouchBegin, fingerId, true, position});
}
void InputSystem::QueueTouchMove(int fingerId, Vec2 position) {
  pending.push_back({EventKind::TouchMove, fingerId, true, position});
}
void InputSystem::QueueTouchEnd(int fingerId, Vec2 position) {
  pending.push_back({EventKind::TouchEnd, fingerId, false, position});
}
void InputSystem::QueueTouchCancel(int fingerId) {
  pending.push_back({EventKind::TouchCancel, fingerId, false, {}});
}

void InputSystem::EarlyUpdate(World& world) {
  BeginFrame();
  std::swap(pending, processing);  // what waits again goes first, before anything fed later
  for (const Event& e : processing) {
    bool applied = true;
    switch (e.kind) {
      case EventKind::Key:
        applied = ApplyKey(e);
        break;
      case EventKind::MouseButton:
        applied = ApplyMouseButton(e);
        break;
      default:
        applied = ApplyTouch(e);
        break;
    }
    // Refused events keep their order. Down, up, down of one key between two frames therefore show
    // as down, up and down over three frames.
    if (!applied) pending.push_back(e);
  }
  processing.clear();

  // Movement and scroll belong to one frame and are reset once published; the position carries
  // over.
  mouseDelta = pendingMouseDelta;
  mousePosition = pendingMousePosition;
  scrollDelta = pendingScroll;
  pendingMouseDelta = Vec2(0.0f);
  pendingScroll = Vec2(0.0f);
  // Runs after the events, because the axes read the keys held now. Unscaled time keeps them
  // easing while the game's time scale is zero.
  UpdateKeyAxes(world.GetTime().unscaledDeltaTime);
}

void InputSystem::BeginFrame() {
  keyDown.reset();
  keyUp.reset();
  keyChanged.reset();
  mouseDown.reset();
  mouseUp.reset();
  mouseChanged.reset();
  changedFingers.clear();
  // Lifted fingers were reported last frame; the rest stand still until they move.
  int kept = 0;
  // Packs the remaining touches in place: `kept` never passes `i`, so no unread entry is
  // overwritten, and the fingers keep the order in which they went down.
  for (int i = 0; i < touchCount; ++i) {
    const Touch& t = touches[size_t(i)];
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
    Touch& out = touches[size_t(kept++)];
    out = t;
    out.phase = TouchPhase::Stationary;
    out.deltaPosition = Vec2(0.0f);
  }
  touchCount = kept;
}

bool InputSystem::ApplyKey(const Event& e) {
  const size_t k = size_t(e.code);
  // Must come before the repeat test: after a down and a waiting up in one frame, a second down
  // equals the still held state and would be thrown away, leaving the key up in the end.
  if (keyChanged[k]) return false;        // one change per frame; later ones wait their turn
  if (keyHeld[k] == e.down) return true;  // a repeat: no edge
  keyHeld[k] = e.down;
  (e.down ? keyDown : keyUp)[k] = true;
  keyChanged[k] = true;
  return true;
}

bool InputSystem::ApplyMouseButton(const Event& e) {
  const size_t b = size_t(e.code);
  if (mouseChanged[b]) return false;
  if (mouseHeld[b] == e.down) return true;
  mouseHeld[b] = e.down;
  (e.down ? mouseDown : mouseUp)[b] = true;
  mouseChanged[b] = true;
  return true;
}

Touch* InputSystem::FindTouch(int fingerId) {
  for (int i = 0; i < touchCount; ++i)
    if (touches[size_t(i)].fingerId == fingerId) return &touches[size_t(i)];
  return nullptr;
}

bool InputSystem::FingerChanged(int fingerId) const {
  return std::find(changedFingers.begin(), changedFingers.end(), fingerId) != changedFingers.end();
}

void InputSystem::MarkFingerChanged(int fingerId) {
  if (!FingerChanged(fingerId)) changedFingers.push_back(fingerId);
}

bool InputSystem::ApplyTouch(const Event& e) {
  // After a phase change this frame, everything else for that finger waits: a touch that began
  // and lifted between two frames still shows Began, then Ended.
  if (FingerChanged(e.code)) return false;
  Touch* touch = FindTouch(e.code);
  if (e.kind == EventKind::TouchBegin && !touch) {
    // Counts as applied, so it is not retried; later moves and lifts of that finger are dropped
    // below as unknown.
    if (touchCount == kMaxTouches) return true;  // more fingers than a screen tracks: dropped
    touches[size_t(touchCount++)] = Touch{e.code, e.position, Vec2(0.0f), TouchPhase::Began};
    MarkFingerChanged(e.code);
    return true;
  }
  if (!touch) return true;  // moves and lifts of fingers never seen down are dropped
  if (e.kind == EventKind::TouchCancel) {
    touch->phase = TouchPhase::Canceled;
    MarkFingerChanged(e.code);
    return true;
  }
  // A begin for a finger already down only moves it.
  touch->deltaPosition += e.position - touch->position;
  // Overwritten only after the delta has used the old position: moves from 10 to 14 to 20 within a
  // frame add up to 10.
  touch->position = e.position;
  if (e.kind == EventKind::TouchEnd) {
    touch->phase = TouchPhase::Ended;
    MarkFingerChanged(e.code);
  } else if (touch->phase == TouchPhase::Stationary && touch->deltaPosition != Vec2(0.0f)) {
    touch->phase = TouchPhase::Moved;
  }
  return true;
}

const Touch& InputSystem::GetTouch(int index) const {
  // One shared empty touch, so the returned reference stays valid for an index out of range.
  static const Touch none{};
  return index >= 0 && index < touchCount ? touches[size_t(index)] : none;
}

namespace {
float KeyPair(const InputSystem& in, KeyCode plusA, KeyCode plusB, KeyCode minusA, KeyCode minusB) {
  const float plus = in.GetKey(plusA) || in.GetKey(plusB) ? 1.0f : 0.0f;
  const float minus = in.GetKey(minusA) || in.GetKey(minusB) ? 1.0f : 0.0f;
  return plus - minus;
}

// Eases towards the held direction; reversing snaps through zero first, so a change of mind
// does not drift the wrong way.
float Ease(float value, float raw, float realDt) {
  if (raw == 0) return math::MoveTowards(value, 0.0f, InputSystem::kAxisGravity * realDt);
  // From 0.6 with the opposite key held, the value starts again at 0 and grows towards -1 in this
  // same frame.
  if (value != 0 && std::signbit(value) != std::signbit(raw)) value = 0;
  return math::MoveTowards(value, raw, InputSystem::kAxisSensitivity * realDt);
}
}  // namespace

float InputSystem::GetAxisRaw(InputAxis axis) const {
  switch (axis) {
    case InputAxis::Horizontal:
      return KeyPair(*this, KeyCode::D, KeyCode::RightArrow, KeyCode::A, KeyCode::LeftArrow);
    case InputAxis::Vertical:
      return KeyPair(*this, KeyCode::W, KeyCode::UpArrow, KeyCode::S, KeyCode::DownArrow);
    case InputAxis::MouseX:
      return mouseDelta.x * kMouseAxisSensitivity;
    case InputAxis::MouseY:
      return mouseDelta.y * kMouseAxisSensitivity;
  }
  return 0;
}

float InputSystem::GetAxis(InputAxis axis) const {
  switch (axis) {
    case InputAxis::Horizontal:
      return horizontal;
    case InputAxis::Vertical:
      return vertical;
    default:
      return GetAxisRaw(axis);
  }
}

void InputSystem::UpdateKeyAxes(float realDt) {
  // Eased once per frame here, so repeated GetAxis calls within a frame return the same value.
  horizontal = Ease(horizontal, GetAxisRaw(InputAxis::Horizontal), realDt);
  vertical = Ease(vertical, GetAxisRaw(InputAxis::Vertical), realDt);
}

}  // namespace engine
