/*
 * Answers whether a control may be used and whether it holds the selection, which is stored in the
 * world's UISystem and not in the control.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UISystem.h"

namespace engine::ui {

bool Selectable::IsInteractable() const {
  return interactable && CanvasGroup::EffectOn(GetGameObject()).interactable;
}

bool Selectable::IsSelected() const {
  const UISystem* ui = GetWorld().FindSystem<UISystem>();
  return ui && ui->Selected() == this;
}

void Selectable::Awake() {
  RequireRectTransform(GetGameObject());
}

void Selectable::OnDisable() {
  // A true IsSelected also proves that the world has a UISystem.
  if (IsSelected()) GetWorld().GetSystem<UISystem>().SetSelected(nullptr);
}

}  // namespace engine::ui
