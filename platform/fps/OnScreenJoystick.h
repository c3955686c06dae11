#pragma once
// The on-screen walking stick of the first-person kit: a UI element (it needs a raycast target
// graphic on its object to be pressed) whose value is where the finger holding it stands from
// the element's centre, as a vector of length at most 1 (x right, y up, so y is forward).
// `radius` is the throw in canvas units; 0 takes half the rectangle's smaller side.
//
// Switching the component off is how the HUD takes the stick away from the player: it lets go
// at once, reads zero, and takes no press until it is switched on again. A finger pressed on it
// keeps it until that finger lifts, wherever it wanders. `value` is a field, so a test or the
// headless driver can set a held stick directly.

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/ui/PointerHandler.h"

namespace engine::ui {
class RectTransform;
}

namespace engine {

class OnScreenJoystick final : public Component, public ui::PointerHandler {
 public:
  template <class V>
  void Fields(V& v) {
    v("radius", radius);
    v("deadZone", deadZone);
    v("knob", knob);
    v("value", value);
  }

  float radius = 0;      // canvas units; 0 = half the rectangle's smaller side
  float deadZone = 0.05f;  // a smaller deflection reads zero
  Ref<ui::RectTransform> knob;  // optional: follows the finger, for the renderer

  // The deflection, length at most 1; zero while released or disabled.
  Vec2 Value() const;
  bool IsHeld() const { return pointerId != kNoPointer && IsActiveAndEnabled(); }
  void SetValue(Vec2 deflection);  // clamps to length 1 (tests, driver)

  // What a finger does, in screen pixels.
  void Press(Vec2 screenPoint, int pointer);
  void MoveTo(Vec2 screenPoint);
  void Release();

  uint32_t HandledPointerEvents() const override {
    return ui::kPointerDown | ui::kPointerUp | ui::kBeginDrag | ui::kDrag | ui::kEndDrag;
  }
  void OnPointerDown(const ui::PointerEventData& event) override;
  void OnPointerUp(const ui::PointerEventData& event) override;
  void OnDrag(const ui::PointerEventData& event) override;

 private:
  static constexpr int kNoPointer = -100000;

  void OnDisable() override;
  void PlaceKnob() const;
  float Throw(const ui::RectTransform& rect) const;

  Vec2 value{0.0f};
  int pointerId = kNoPointer;
};

}  // namespace engine
