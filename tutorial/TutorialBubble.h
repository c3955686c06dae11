#pragma once
// The tutorial's speech bubble: types a message character by character (real time, so it types
// while the game is paused) with a blip and a progress bar, draws the words written between
// braces in the keyword colour, and shows an optional button whose callback belongs to the
// message shown. Its show, pop and hide animations are real-time tweens too.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/AudioEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Signal.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Quillmere::Tutorial {

class TutorialBubble final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("root", root);
    v("group", group);
    v("message", message);
    v("progressFill", progressFill);
    v("button", button);
    v("buttonLabel", buttonLabel);
    v("buttonRoot", buttonRoot);
    v("typed", typed);
    v("total", total);
    v("charactersPerSecond", charactersPerSecond);
    v("keyword", keyword);
    v("typeSound", typeSound);
    v("nextBlip", nextBlip);
  }
  // Scripted runs: a message whose button (with a label) hides the bubble again.
  template <class O>
  void Operations(O& o) {
    o("Show", [this](std::string text, std::string buttonText, bool firstShow) {
      Show(
          text, buttonText, [this] { Hide(true); }, firstShow);
    });
    o("Hide", [this](bool animate) { Hide(animate); });
    o("SkipTyping", [this] { SkipTyping(); });
  }

  void Configure(float cps, engine::Color keywordColor, const AudioEvent* blip);
  // Shows `text` (braces mark keywords); a non-empty `buttonText` shows the button, which then
  // calls `buttonAction`. `firstShow` pops the bubble in even when it is open already.
  void Show(std::string_view text, std::string_view buttonText, std::function<void()> buttonAction,
            bool firstShow);
  void Hide(bool animate);
  void SkipTyping();
  void SetProgress(float value);  // the bar's right anchor, clamped to 0..1
  // "{" opens the keyword colour, "}" closes it; each brace on its own, paired or not.
  std::string Format(std::string_view raw) const;

  bool IsVisible() const;
  bool IsTyping() const { return total > 0 && typed < float(total); }
  engine::ui::RectTransform* ButtonRect() const { return buttonRoot.Get(); }
  float Typed() const { return typed; }
  int32_t Total() const { return total; }
  engine::tween::Tween Animation() const { return tween; }

  engine::Ref<engine::ui::RectTransform> root;  // empty: this object's rectangle
  engine::Ref<engine::ui::CanvasGroup> group;   // empty: the root's group
  engine::Ref<engine::ui::Text> message;
  engine::Ref<engine::ui::RectTransform> progressFill;  // anchor-max x runs 0..1
  engine::Ref<engine::ui::Button> button;
  engine::Ref<engine::ui::Text> buttonLabel;
  engine::Ref<engine::ui::RectTransform> buttonRoot;  // shown only with a button label
  float charactersPerSecond = 38;
  engine::Color keyword{1, 0, 0, 1};
  engine::AssetRef<AudioEvent> typeSound;

 private:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

  float typed = 0;     // characters typed so far, fractional
  int32_t total = 0;   // characters of the message, tags excluded
  float nextBlip = 0;  // real time before which no blip plays
  engine::tween::Tween tween;
  std::function<void()> onButton;
  engine::Connection buttonClick;
};

}  // namespace Quillmere::Tutorial
