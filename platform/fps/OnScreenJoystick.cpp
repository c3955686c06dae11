/*
 * Turns a finger held on a UI element into a stick deflection of length at most 1 and moves an
 * optional knob to match. Press claims the first pointer and passes its point to MoveTo, which
 * converts it to the element's local space and stores it through SetValue; Value reads it back
 * with the dead zone applied. Lifting that pointer or disabling the component goes through
 * Release, which recentres both value and knob.
 */
#include "platform/fps/OnScreenJoystick.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/math/MathUtil.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

ENGINE_REGISTER_COMPONENT(engine::OnScreenJoystick);

namespace engine {

Vec2 OnScreenJoystick::Value() const {
  if (!IsActiveAndEnabled()) return Vec2(0.0f);
  const float length = glm::length(value);
  // NaN fails this test too, so a broken value reads as no input.
  if (!(length > deadZone)) return Vec2(0.0f);
  return value;
}

void OnScreenJoystick::SetValue(Vec2 deflection) {
  value = std::isfinite(deflection.x) && std::isfinite(deflection.y)
              ? math::ClampMagnitude(deflection, 1.0f)
              : Vec2(0.0f);
  PlaceKnob();
}

float OnScreenJoystick::Throw(const ui::RectTransform& rect) const {
  if (radius > 0) return radius;
  const ui::Rect local = rect.LocalRect();
  // The floor of 1 keeps the division in MoveTo away from zero when the rectangle is empty.
  return std::max(0.5f * std::min(local.width, local.height), 1.0f);
}

void OnScreenJoystick::Press(Vec2 screenPoint, int pointer) {
  if (!IsActiveAndEnabled() || IsHeld()) return;
  if (!ui::CanvasGroup::EffectOn(GetGameObject()).interactable) return;
  // Set before MoveTo, which ignores points while no pointer holds the stick.
  pointerId = pointer;
  MoveTo(screenPoint);
}

void OnScreenJoystick::MoveTo(Vec2 screenPoint) {
  if (!IsHeld()) return;
  const auto* rect = GetGameObject().GetComponent<ui::RectTransform>();
  if (!rect) return;
  const ui::Canvas* canvas = rect->RootCanvas();
  Vec2 local{0.0f};
  if (!ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(
          *rect, screenPoint, canvas ? canvas->EventCamera() : nullptr, local))
    return;
  // On a 200 by 160 rectangle with radius 0 the throw is 80, so a finger 40 to the right of the
  // centre gives (0.5, 0); one 120 away is clamped to length 1.
  SetValue((local - rect->LocalRect().Center()) / Throw(*rect));
}

void OnScreenJoystick::Release() {
  pointerId = kNoPointer;
  SetValue(Vec2(0.0f));
}

void OnScreenJoystick::OnPointerDown(const ui::PointerEventData& event) {
  Press(event.position, event.pointerId);
}

void OnScreenJoystick::OnDrag(const ui::PointerEventData& event) {
  if (event.pointerId == pointerId) MoveTo(event.position);
}

void OnScreenJoystick::OnPointerUp(const ui::PointerEventData& event) {
  if (event.pointerId == pointerId) Release();
}

void OnScreenJoystick::OnDisable() {
  Release();
}

void OnScreenJoystick::PlaceKnob() const {
  ui::RectTransform* knobRect = knob.Get();
  const auto* rect = GetGameObject().GetComponent<ui::RectTransform>();
  if (knobRect && rect) knobRect->anchoredPosition = value * Throw(*rect);
}

}  // namespace engine
