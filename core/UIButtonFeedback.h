#pragma once
// The feel of a HUD or menu button: it shrinks while pressed, springs back on release, can pop
// in when it is shown (the contextual action buttons), and menu buttons (those with a UI
// Button, not the kit's movement and action controls) play a tap sound. All of it on real time,
// so buttons answer while the game is paused.

#include "core/AudioEvent.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/tween/Tween.h"
#include "platform/ui/PointerHandler.h"

namespace engine::ui {
class Selectable;
}

namespace Quillmere::UI {

class UIButtonFeedback final : public engine::Component, public engine::ui::PointerHandler {
 public:
  template <class V>
  void Fields(V& v) {
    v("pressedScale", pressedScale);
    v("pressSeconds", pressSeconds);
    v("releaseSeconds", releaseSeconds);
    v("popOnEnable", popOnEnable);
    v("popFrom", popFrom);
    v("tapSound", tapSound);
    v("playTapSound", playTapSound);
  }

  float pressedScale = 0.9f;     // scale factor while pressed, 0.6 .. 1
  float pressSeconds = 0.07f;    // at least 0.01
  float releaseSeconds = 0.22f;  // at least 0.01
  // Scale in from smaller when the button is shown (contextual action buttons).
  bool popOnEnable = false;
  float popFrom = 0.75f;  // start factor of the pop, 0.3 .. 1
  // Tap sound of menu buttons; empty: the sound bank's uiTap.
  engine::AssetRef<AudioEvent> tapSound;
  bool playTapSound = true;

  const engine::Vec3& RestScale() const { return rest; }
  bool IsDown() const { return down; }

  uint32_t HandledPointerEvents() const override {
    return engine::ui::kPointerDown | engine::ui::kPointerUp | engine::ui::kPointerExit;
  }
  void OnPointerDown(const engine::ui::PointerEventData& event) override;
  void OnPointerUp(const engine::ui::PointerEventData& event) override;
  void OnPointerExit(const engine::ui::PointerEventData& event) override;

 private:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Release();
  void ScaleTo(const engine::Vec3& to, float seconds, engine::tween::Ease ease);

  engine::Vec3 rest{1.0f};
  engine::Ref<engine::ui::Selectable> selectable;
  bool isMenuButton = false;
  engine::tween::Tween tween;
  bool down = false;
};

}  // namespace Quillmere::UI
