#pragma once
// A look area of the first-person kit: a UI element (with a raycast target graphic) that turns
// the view by the drag of the finger on it. Delta() is the drag movement of the current frame in
// screen pixels; it reads zero in any frame without movement, so a finger resting on the pad
// does not turn the camera.
//
// The pad follows the first pointer that pressed it. It stops taking input while it is disabled
// or its canvas groups are not interactable (the HUD hides a look pad that way and keeps its
// alpha); a drag under way then stops adding movement.

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/ui/PointerHandler.h"

namespace engine {

class LookPad final : public Component, public ui::PointerHandler {
 public:
  template <class V>
  void Fields(V& v) {
    v("pressed", pressed);
  }

  Vec2 Delta() const;  // pixels of drag during the current frame
  bool IsPressed() const { return pressed && IsActiveAndEnabled(); }

  // What a finger does (tests, driver): movement adds to this frame's delta.
  void Press(int pointer);
  void AddDrag(Vec2 pixels);
  void Release();

  uint32_t HandledPointerEvents() const override {
    return ui::kPointerDown | ui::kPointerUp | ui::kBeginDrag | ui::kDrag | ui::kEndDrag;
  }
  void OnPointerDown(const ui::PointerEventData& event) override;
  void OnPointerUp(const ui::PointerEventData& event) override;
  void OnBeginDrag(const ui::PointerEventData& event) override;
  void OnDrag(const ui::PointerEventData& event) override;

 private:
  static constexpr int kNoPointer = -100000;

  void OnDisable() override;
  bool TakesInput() const;

  bool pressed = false;
  int pointerId = kNoPointer;
  Vec2 delta{0.0f};
  uint64_t deltaFrame = 0;  // the frame `delta` belongs to
};

}  // namespace engine
