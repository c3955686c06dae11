/*
 * Collects one finger's drag on a UI element into a per-frame movement for the camera look.
 * Pointer events claim the finger through Press, and its drags feed AddDrag, which sums them under
 * the number of the current frame. Delta hands the sum out for that frame only, so nothing has to
 * clear it between frames.
 */
#include "platform/fps/LookPad.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/CanvasGroup.h"

ENGINE_REGISTER_COMPONENT(engine::LookPad);

namespace engine {

Vec2 LookPad::Delta() const {
  if (!IsActiveAndEnabled() || deltaFrame != Time::FrameCount()) return Vec2(0.0f);
  return delta;
}

bool LookPad::TakesInput() const {
  return IsActiveAndEnabled() && ui::CanvasGroup::EffectOn(GetGameObject()).interactable;
}

void LookPad::Press(int pointer) {
  if (!TakesInput() || pressed) return;
  pressed = true;
  pointerId = pointer;
}

void LookPad::AddDrag(Vec2 pixels) {
  if (!TakesInput() || !std::isfinite(pixels.x) || !std::isfinite(pixels.y)) return;
  const uint64_t frame = Time::FrameCount();
  if (deltaFrame != frame) {
    delta = Vec2(0.0f);
    deltaFrame = frame;
  }
  delta += pixels;
}

void LookPad::Release() {
  pressed = false;
  pointerId = kNoPointer;
}

void LookPad::OnPointerDown(const ui::PointerEventData& event) {
  Press(event.pointerId);
}

void LookPad::OnPointerUp(const ui::PointerEventData& event) {
  if (event.pointerId == pointerId) Release();
}

// With a press at x 100 and a first sample at 112 whose own delta is 4, this adds 8 and the
// following OnDrag adds 4: 12 in all.
void LookPad::OnBeginDrag(const ui::PointerEventData& event) {
  // The UI holds a drag back until the finger has gone some way; that way counts too. The drag
  // event that follows brings this sample's own movement.
  if (pressed && event.pointerId == pointerId)
    AddDrag(event.position - event.delta - event.pressPosition);
}

void LookPad::OnDrag(const ui::PointerEventData& event) {
  if (pressed && event.pointerId == pointerId) AddDrag(event.delta);
}

void LookPad::OnDisable() {
  Release();
  delta = Vec2(0.0f);
}

}  // namespace engine
