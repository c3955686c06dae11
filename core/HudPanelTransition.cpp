#include "core/HudPanelTransition.h"

#include "core/Sfx.h"
#include "core/SfxLibrary.h"
#include "core/UIPanelAnimator.h"
#include "platform/engine/GameObject.h"

namespace Quillmere::UI {

bool HudPanelTransition::HasAnimator(const engine::GameObject* view) {
  return view && view->GetComponent<UIPanelAnimator>() != nullptr;
}

void HudPanelTransition::SetVisible(engine::GameObject* view, bool visible) {
  if (!view) return;
  UIPanelAnimator* animator = view->GetComponent<UIPanelAnimator>();
  if (!animator) {
    if (view->ActiveSelf() == visible) return;
    PanelSound(visible);
    view->SetActive(visible);
    return;
  }

  if (visible) {
    // Fully shown means interactable and opaque; a panel still fading in plays its intro again.
    const engine::ui::CanvasGroup* group = animator->canvasGroup.Get();
    if (view->ActiveSelf() && group && group->interactable && group->alpha > 0.99f) return;
    PanelSound(true);
    animator->PlayIntro();
    return;
  }

  if (view->ActiveInHierarchy()) {
    PanelSound(false);
    animator->PlayOutro(nullptr);
  } else if (view->ActiveSelf()) {
    // Under an inactive parent nobody would see an outro: switch it off quietly.
    view->SetActive(false);
  }
}

void HudPanelTransition::PanelSound(bool open) {
  const SfxLibrary* bank = SfxLibrary::Active();
  if (!bank) return;
  Sfx::PlayUI(open ? bank->uiPanelOpen : bank->uiPanelClose);
}

}  // namespace Quillmere::UI
