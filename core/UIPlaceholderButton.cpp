/*
 * Stands in for a feature that does not exist yet: a tap logs the feature's name and, if a label
 * is set, shows a short message on it. Awake hooks the tap to the object's button, adding one if
 * there is none. The message is a single sequence that pops, holds, fades and then deactivates the
 * label, on real time.
 */
#include "core/UIPlaceholderButton.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Quillmere::UI {

using engine::tween::Ease;

void UIPlaceholderButton::Awake() {
  auto* button = GetGameObject().GetComponent<engine::ui::Button>();
  if (!button) button = &GetGameObject().AddComponent<engine::ui::Button>();
  clicked = button->onClick.Connect([this] { OnTap(); });
  HideLabel();
}

void UIPlaceholderButton::OnDisable() {
  // Killed first because a killed sequence does not reach its last step, which hides the label.
  sequence.Kill();
  HideLabel();
}

void UIPlaceholderButton::HideLabel() const {
  if (engine::ui::Text* label = messageLabel.Get()) label->GetGameObject().SetActive(false);
}

void UIPlaceholderButton::OnTap() {
  engine::Log::Info(
      "[Placeholder] '" + feature + "' is not implemented yet (" + GetGameObject().Name() + ").",
      &GetGameObject());
  engine::ui::Text* label = messageLabel.Get();
  if (!label) return;

  // A second tap restarts the message from the pop.
  sequence.Kill();
  label->SetText(message);
  // The fade of an earlier message leaves the alpha lowered, so it is set back before the label
  // shows.
  label->SetAlpha(1);
  label->GetGameObject().SetActive(true);
  engine::Transform& t = label->GetTransform();
  t.SetLocalScale(engine::Vec3(0.8f));

  const engine::Ref<engine::ui::Text> ref(label);
  sequence = engine::tween::NewSequence();
  // The hold is at least 0.2 s, so a message lasts 0.65 s or more with its pop and fade.
  sequence.Append(engine::tween::Scale(t, 1.0f, 0.2f).SetEase(Ease::OutBack))
      .AppendInterval(std::max(0.2f, messageSeconds))
      .Append(engine::tween::To([ref] { return ref ? ref->color.a : 0.0f; },
                                [ref](float a) {
                                  if (ref) ref->SetAlpha(a);
                                },
                                0.0f, 0.25f)
                  .SetTarget(*label))
      .AppendCallback([ref] {
        if (ref) ref->GetGameObject().SetActive(false);
      })
      .SetIgnoreTimeScale();
}

}  // namespace Quillmere::UI

ENGINE_REGISTER_COMPONENT(Quillmere::UI::UIPlaceholderButton);
