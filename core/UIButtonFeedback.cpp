/*
 * Turns pointer events into scale tweens around the scale read at Awake. A press sets a flag and
 * shrinks the button; pointer up and pointer exit share one release step, which acts only while
 * that flag is set. ScaleTo kills the tween before it, so two tweens do not pull on the scale at
 * once.
 */
#include "core/UIButtonFeedback.h"

#include <algorithm>

#include "core/Sfx.h"
#include "core/SfxLibrary.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Selectable.h"

namespace Quillmere::UI {

using engine::tween::Ease;

void UIButtonFeedback::Awake() {
  const engine::Vec3 scale = GetTransform().LocalScale();
  // A squared length under 0.0001 is a length under 0.01: a button found collapsed rests at scale
  // 1, since a near-zero rest would keep it invisible.
  rest = glm::dot(scale, scale) < 0.0001f ? engine::Vec3(1.0f) : scale;
  selectable = GetGameObject().GetComponent<engine::ui::Selectable>();
  isMenuButton = GetGameObject().GetComponent<engine::ui::Button>() != nullptr;
}

// The editor keeps the factors and times in range; data written by hand is held to the same
// limits where they are used.
void UIButtonFeedback::OnEnable() {
  if (!popOnEnable) return;
  GetTransform().SetLocalScale(rest * std::clamp(popFrom, 0.3f, 1.0f));
  ScaleTo(rest, 0.24f, Ease::OutBack);
}

// Kills the tween before writing the scale, and clears the press so that a late pointer up does
// nothing.
void UIButtonFeedback::OnDisable() {
  tween.Kill();
  down = false;
  GetTransform().SetLocalScale(rest);
}

void UIButtonFeedback::OnPointerDown(const engine::ui::PointerEventData&) {
  if (const engine::ui::Selectable* s = selectable.Get(); s && !s->IsInteractable()) return;
  down = true;
  if (playTapSound && isMenuButton) {
    const AudioEvent* sound = tapSound.Get();
    if (!sound) {
      if (const SfxLibrary* bank = SfxLibrary::Active()) sound = bank->uiTap.Get();
    }
    if (sound) Sfx::PlayUI(sound);
  }
  ScaleTo(rest * std::clamp(pressedScale, 0.6f, 1.0f), std::max(0.01f, pressSeconds),
          Ease::OutQuad);
}

void UIButtonFeedback::OnPointerUp(const engine::ui::PointerEventData&) {
  Release();
}
void UIButtonFeedback::OnPointerExit(const engine::ui::PointerEventData&) {
  Release();
}

void UIButtonFeedback::Release() {
  // An up that follows an exit finds the press already ended and does not restart the spring.
  if (!down) return;
  down = false;
  ScaleTo(rest, std::max(0.01f, releaseSeconds), Ease::OutBack);
}

void UIButtonFeedback::ScaleTo(const engine::Vec3& to, float seconds, Ease ease) {
  tween.Kill();
  tween = engine::tween::Scale(GetTransform(), to, seconds).SetEase(ease).SetIgnoreTimeScale();
}

}  // namespace Quillmere::UI

ENGINE_REGISTER_COMPONENT(Quillmere::UI::UIButtonFeedback);
