/*
 * Presents one message at a time, revealing it by raising the text's visible-character limit. Show
 * sets the text, resets the count and starts an entrance tween; Update advances the count each
 * frame, SkipTyping jumps to its end, and Hide fades the bubble before deactivating it. Entrance
 * and exit share one tween handle, killed before each new animation, so an unfinished fade-out
 * does not go on to deactivate a bubble that Show has reopened.
 */
#include "tutorial/TutorialBubble.h"

#include <cmath>
#include <limits>

#include "core/Sfx.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/math/MathUtil.h"
#include "platform/tween/Tweens.h"
#include "tutorial/TutorialWidgets.h"

namespace Quillmere::Tutorial {
namespace {

namespace tween = engine::tween;
namespace ui = engine::ui;

constexpr int kAllCharacters = std::numeric_limits<int>::max();
constexpr float kBlipGapSeconds = 0.09f;  // real time: at most about 11 blips a second
constexpr float kBlipVolume = 0.5f;

}  // namespace

void TutorialBubble::Awake() {
  // The root has to be settled first, because the fallback group is looked up on the root's
  // object.
  if (!root) root = GetGameObject().GetComponent<ui::RectTransform>();
  if (!group && root) group = root->GetGameObject().GetComponent<ui::CanvasGroup>();
  if (ui::Button* b = button.Get()) {
    buttonClick = b->onClick.Connect([this] {
      // A copy: the action may hide the bubble, which clears onButton while it runs.
      if (std::function<void()> action = onButton) action();
    });
  }
}

// The rate takes effect at the next Update, but the colour only at the next Show, since it is
// written into the text's markup there.
void TutorialBubble::Configure(float cps, engine::Color keywordColor, const AudioEvent* blip) {
  charactersPerSecond = cps;
  keyword = keywordColor;
  typeSound = blip;
}

std::string TutorialBubble::Format(std::string_view raw) const {
  return KeywordMarkup(raw, keyword);
}

bool TutorialBubble::IsVisible() const {
  const ui::RectTransform* r = root.Get();
  return r && r->GetGameObject().ActiveInHierarchy();
}

void TutorialBubble::Show(std::string_view text, std::string_view buttonText,
                          std::function<void()> buttonAction, bool firstShow) {
  ui::RectTransform* r = root.Get();
  ui::Text* m = message.Get();
  if (!r || !m) return;
  engine::GameObject& rootObject = r->GetGameObject();
  // Read before activation; afterwards a closed bubble would look open and get the nudge instead
  // of the pop.
  const bool wasActive = rootObject.ActiveInHierarchy();
  rootObject.SetActive(true);
  onButton = std::move(buttonAction);

  m->SetText(Format(text));
  // The limit is lifted before counting, so the previous message's limit has no part in the total.
  // An empty message keeps it lifted and counts as not typing.
  m->maxVisibleCharacters = kAllCharacters;
  total = m->CharacterCount();
  typed = 0;
  m->maxVisibleCharacters = total <= 0 ? kAllCharacters : 0;
  SetProgress(0);

  if (ui::RectTransform* container = buttonRoot.Get()) {
    const bool withButton = !buttonText.empty();
    container->GetGameObject().SetActive(withButton);
    if (withButton) {
      if (buttonLabel) buttonLabel->SetText(buttonText);
      engine::Transform& t = container->GetTransform();
      // An earlier pop still running on the button would go on writing the scale that is reset
      // next.
      tween::KillTarget(t);
      t.SetLocalScale(engine::Vec3(0.8f));
      tween::Scale(t, 1.0f, 0.35f)
          .SetEase(tween::Ease::OutBack)
          .SetDelay(0.25f)
          .SetIgnoreTimeScale()
          .SetLink(container->GetGameObject());
    }
  }

  tween.Kill();
  engine::Transform& t = r->GetTransform();
  // A new message in an open bubble nudges it instead of popping it in again.
  tween = !wasActive || firstShow ? BubblePopIn(t, group) : BubbleNudge(t, group);
  tween.SetIgnoreTimeScale().SetLink(GetGameObject());
}

void TutorialBubble::Update() {
  ui::Text* m = message.Get();
  if (!m || !IsVisible() || total <= 0 || typed >= float(total)) return;
  // Real time: the bubble types while the game is paused.
  const int before = int(std::floor(typed));
  // The fraction is kept between frames: at 38 characters a second and 0.02 s a frame, typed goes
  // 0.76, 1.52, 2.28 and shows 0, 1, 2 characters.
  typed = std::min(float(total), typed + charactersPerSecond * engine::Time::UnscaledDelta());
  const int shown = int(std::floor(typed));
  m->maxVisibleCharacters = shown;
  SetProgress(typed / float(total));
  const float now = engine::Time::RealNow();
  // A frame that reveals several characters still plays one blip; at 38 characters a second the
  // gap lets through roughly every fourth character.
  if (shown > before && now >= nextBlip && typeSound) {
    nextBlip = now + kBlipGapSeconds;
    Sfx::PlayUI(typeSound, kBlipVolume);
  }
}

void TutorialBubble::SkipTyping() {
  // Reaching the total also stops Update, which returns early once typed is no longer below it.
  typed = float(total);
  if (message) message->maxVisibleCharacters = kAllCharacters;
  SetProgress(1);
}

void TutorialBubble::SetProgress(float value) {
  if (ui::RectTransform* fill = progressFill.Get())
    fill->anchorMax.x = engine::math::Clamp01(value);
}

void TutorialBubble::Hide(bool animate) {
  ui::RectTransform* r = root.Get();
  if (!r) return;
  tween.Kill();
  // Dropped before the fade starts, so a press on the fading button runs no action.
  onButton = nullptr;
  if (!animate || !group) {
    r->GetGameObject().SetActive(false);
    return;
  }
  engine::Transform& t = r->GetTransform();
  // The completion captures these references instead of this, and checks them again because the
  // objects may be gone when the fade ends.
  const engine::Ref<ui::CanvasGroup> fade = group;
  const engine::Ref<ui::RectTransform> rootRef = root;
  tween::Sequence out = tween::NewSequence(GetWorld());
  AppendBubbleFadeOut(out, t, fade, 0.22f);
  out.OnComplete([fade, rootRef] {
    ui::RectTransform* hidden = rootRef.Get();
    if (!hidden) return;
    // Scale and alpha go back to full before deactivation, so the next Show does not inherit the
    // faded state.
    hidden->GetTransform().SetLocalScale(engine::Vec3(1.0f));
    if (ui::CanvasGroup* g = fade.Get()) g->alpha = 1;
    hidden->GetGameObject().SetActive(false);
  });
  out.SetIgnoreTimeScale().SetLink(GetGameObject());
  tween = out;
}

void TutorialBubble::OnDisable() {
  tween.Kill();
}

}  // namespace Quillmere::Tutorial

ENGINE_REGISTER_COMPONENT(Quillmere::Tutorial::TutorialBubble);
