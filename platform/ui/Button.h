#pragma once
// A clickable control: a press and release over it raises onClick, while it is interactable
// (its own flag and the canvas groups above it) and for the left button or a touch only.

#include "platform/engine/Signal.h"
#include "platform/ui/Selectable.h"

namespace engine::ui {

class Button final : public Selectable {
 public:
  template <class V>
  void Fields(V& v) {
    v("interactable", interactable);
  }

  Signal<> onClick;

  // Clicks it as a pointer would (the headless driver); false when it takes no click now.
  bool Click();

  uint32_t HandledPointerEvents() const override {
    return Selectable::HandledPointerEvents() | kPointerClick;
  }
  void OnPointerClick(const PointerEventData& event) override;
};

}  // namespace engine::ui
