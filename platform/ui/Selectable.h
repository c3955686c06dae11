#pragma once
// Base of the UI controls the player operates (Button, InputField). A control is interactable
// when its own flag and every canvas group above it allow it. Pressing a control selects it
// (one per world, see UISystem); pressing anything else deselects it.

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/ui/PointerHandler.h"

namespace engine::ui {

class Selectable : public Component, public PointerHandler {
 public:
  bool interactable = true;

  bool IsInteractable() const;  // own flag and the canvas groups above
  bool IsSelected() const;
  uint32_t HandledPointerEvents() const override {
    return kPointerDown | kPointerUp | kPointerEnter | kPointerExit;
  }

 protected:
  friend class UISystem;
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
  void Awake() override;
  void OnDisable() override;  // a disabled control gives up the selection
};

}  // namespace engine::ui
