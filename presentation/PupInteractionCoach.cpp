/*
 * Walks the player through handling a pup as a small state machine on step. Update starts it when
 * a pup is aimed at or held, and sends it back when the pup is lost; OnStep moves it forward on
 * the interactor's signals. Both go through ShowStep, which sets the gates, the message and the
 * bubble animation together. Update then types the message and moves the progress bar. Finish
 * stores the result, drops the signal and opens the gates.
 */
#include "presentation/PupInteractionCoach.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/math/MathUtil.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"
#include "tutorial/TutorialWidgets.h"

namespace Quillmere::Recovered {
namespace {

namespace tween = engine::tween;
namespace widgets = Quillmere::Tutorial;

constexpr int kAllCharacters = std::numeric_limits<int>::max();
constexpr float kMinCharactersPerSecond = 5;
constexpr float kProgressApproachRate = 12;  // of the remaining distance, per real second
constexpr float kLastMessageSeconds = 0.6f;  // the last message stays readable this long
constexpr float kFadeOutSeconds = 0.25f;

}  // namespace

const std::vector<std::string>& PupInteractionCoach::DefaultSteps() {
  static const std::vector<std::string> defaults{
      "Tap {PICK UP}!",
      "Tap {INSPECT} to see your pup up close!",
      "Swipe to {spin} your pup around!",
      "Tap {Close} when you're done.",
      "Tap {DROP} to put the pup down gently.",
  };
  return defaults;
}

const std::vector<std::string>& PupInteractionCoach::Messages() const {
  // The choice is all or nothing: four custom messages are replaced by the five defaults, not
  // topped up. This also keeps each step index from 0 to 4 within the list.
  return steps.size() < size_t(kStepCount) ? DefaultSteps() : steps;
}

std::string PupInteractionCoach::Format(std::string_view raw) const {
  return widgets::KeywordMarkup(raw, highlight);
}

// ---------------------------------------------------------------- lifecycle

void PupInteractionCoach::OnEnable() {
  if (runOnce && engine::PlayerPrefs::GetInt(savedKey, 0) == 1) {
    // Already coached on an earlier run: the bubble is hidden at once and the gates are opened,
    // without the closing animation.
    Finish(false);
    return;
  }
  Subscribe();
  // OnDisable kills the tween but leaves the bubble as it was, so one still up from before is put
  // away here.
  SetBubbleShown(false);
  step = -1;
  // With step at -1 both gates shut already, before the first message appears.
  ApplyGate();
}

void PupInteractionCoach::OnDisable() {
  stepConnection.Disconnect();
  bubbleTween.Kill();
  OpenGates();
}

void PupInteractionCoach::Subscribe() {
  // Both OnEnable and ResetSaved come here. The connection test prevents a second handler, which
  // would deliver each completed step twice.
  if (PupInspectInteractor* pups = interactor.Get(); pups && !stepConnection.Connected())
    stepConnection =
        pups->StepCompleted.Connect([this](PupInteractionStep completed) { OnStep(completed); });
}

void PupInteractionCoach::ResetSaved() {
  engine::PlayerPrefs::DeleteKey(savedKey);
  done = false;
  // Finishing let go of the step signal; a coach that may start again here must follow it, or it
  // would stand at its first step with both gates shut and a pup in hand.
  if (IsActiveAndEnabled()) Subscribe();
}

// ---------------------------------------------------------------- the frame

void PupInteractionCoach::Update() {
  const PupInspectInteractor* pups = interactor.Get();
  if (done || !pups) return;
  // A pup already in hand skips the PickUp message, as its signal may have passed before coaching
  // began.
  if (step < 0) {
    if (pups->IsCarryingPup())
      ShowStep(Inspect);
    else if (pups->HasTarget())
      ShowStep(PickUp);
  } else if (step != PickUp && !pups->IsCarryingPup()) {
    // The pup left the player's hands midway. Going back to PickUp also shuts both gates again
    // through ShowStep. After a proper last drop, done stops Update before this point.
    ShowStep(PickUp);
  }

  // Real time: the bubble types while the game is paused.
  const float dt = engine::Time::UnscaledDelta();
  engine::ui::Text* text = message.Get();
  if (text && totalCharacters > 0 && typed < float(totalCharacters)) {
    const float cps = std::max(kMinCharactersPerSecond, charactersPerSecond);
    // The fraction is kept in typed and floored for display. At 38 characters per second and 0.02
    // second frames, typed goes 0.76, 1.52, 2.28, showing 0, 1, then 2 characters.
    typed = std::min(float(totalCharacters), typed + cps * dt);
    text->maxVisibleCharacters = int(std::floor(typed));
  }
  if (engine::ui::RectTransform* fill = progressFill.Get()) {
    // With no characters to type the goal is a full bar, which also avoids a division by zero.
    const float goal = totalCharacters > 0 ? typed / float(totalCharacters) : 1.0f;
    // Covers a share of the remaining gap: 0.24 of it in a 0.02 second frame. The clamp matters
    // for frames longer than a twelfth of a second, where the bar would otherwise overshoot its
    // goal.
    fill->anchorMax.x +=
        (goal - fill->anchorMax.x) * engine::math::Clamp01(kProgressApproachRate * dt);
  }
}

// ---------------------------------------------------------------- steps

void PupInteractionCoach::OnStep(PupInteractionStep completed) {
  if (done) return;
  using S = PupInteractionStep;
  // Each step answers just the events that complete it, and others are ignored. A pick-up signal
  // that arrives at step -1 has no effect here; Update sees the carried pup and starts at Inspect.
  switch (step) {
    case PickUp:
      if (completed == S::PickedUp) ShowStep(Inspect);
      break;
    case Inspect:
      if (completed == S::InspectOpened) ShowStep(Spin);
      break;
    case Spin:
      if (completed == S::Spun)
        ShowStep(Close);
      else if (completed == S::InspectClosed)
        ShowStep(Drop);  // closed without a spin: nothing left to close
      break;
    case Close:
      if (completed == S::InspectClosed) ShowStep(Drop);
      break;
    case Drop:
      if (completed == S::Dropped) Finish(true);
      break;
    default:
      break;
  }
}

void PupInteractionCoach::ShowStep(int32_t index) {
  const std::vector<std::string>& messages = Messages();
  // Asking for the current step again does nothing, so its typing and animation are not restarted.
  if (index == step || index < 0 || size_t(index) >= messages.size()) return;
  const int32_t previous = step;
  step = index;
  // Must follow the assignment above, since the gates are worked out from step.
  ApplyGate();
  SetBubbleShown(true);

  if (engine::ui::Text* text = message.Get()) {
    text->SetText(Format(messages[size_t(index)]));
    // The limit left by the previous message's typing is lifted for the count, then set to 0 so
    // that typing starts from nothing. A message without characters stays unlimited, because
    // Update does not type it.
    text->maxVisibleCharacters = kAllCharacters;
    totalCharacters = text->CharacterCount();
    typed = 0;
    text->maxVisibleCharacters = totalCharacters > 0 ? 0 : kAllCharacters;
  }
  if (engine::ui::RectTransform* fill = progressFill.Get()) fill->anchorMax.x = 0;

  if (engine::ui::RectTransform* rect = bubble.Get()) {
    // The old animation is stopped first so that two tweens do not drive the same bubble.
    bubbleTween.Kill();
    engine::Transform& t = rect->GetTransform();
    // The first message pops the bubble in; each later one nudges the bubble already there.
    bubbleTween =
        previous < 0 ? widgets::BubblePopIn(t, bubbleGroup) : widgets::BubbleNudge(t, bubbleGroup);
    bubbleTween.SetIgnoreTimeScale().SetLink(GetGameObject());
  }
}

void PupInteractionCoach::Finish(bool animate) {
  // From here on Update and OnStep return early, so no later event can bring the bubble back until
  // ResetSaved clears the flag.
  done = true;
  step = -1;
  if (runOnce) {
    engine::PlayerPrefs::SetInt(savedKey, 1);
    engine::PlayerPrefs::Save();
  }
  stepConnection.Disconnect();
  OpenGates();
  engine::ui::RectTransform* rect = bubble.Get();
  if (!rect) return;
  bubbleTween.Kill();
  // Without a canvas group there is nothing to fade, so the bubble is hidden at once.
  if (!animate || !bubbleGroup) {
    SetBubbleShown(false);
    return;
  }
  // The callback runs later and looks the bubble up again through this reference, so one destroyed
  // in the meantime is skipped.
  const engine::Ref<engine::ui::RectTransform> hidden = bubble;
  tween::Sequence out = tween::NewSequence(GetWorld());
  out.AppendInterval(kLastMessageSeconds);
  widgets::AppendBubbleFadeOut(out, rect->GetTransform(), bubbleGroup, kFadeOutSeconds);
  out.AppendCallback([hidden] {
    if (engine::ui::RectTransform* r = hidden.Get()) r->GetGameObject().SetActive(false);
  });
  out.SetIgnoreTimeScale().SetLink(GetGameObject());
  // Kept in the same member so that OnDisable or a new ShowStep can stop the fade before it hides
  // the bubble.
  bubbleTween = out;
}

// ---------------------------------------------------------------- gates and bubble

void PupInteractionCoach::ApplyGate() {
  PupInspectInteractor* pups = interactor.Get();
  if (!pups) return;
  // The done test matters when runOnce is off: a finished coach that is enabled again passes
  // through OnEnable, and its gates must stay open.
  if (!gateButtons || done) {
    OpenGates();
    return;
  }
  // At Spin, step 2, inspecting is allowed (2 > 0) and dropping is not (2 > 3 fails); dropping
  // opens at step 4. At -1 and at PickUp both are shut.
  pups->SetAllowInspect(step > PickUp);
  pups->SetAllowDrop(step > Close);
}

void PupInteractionCoach::OpenGates() {
  if (PupInspectInteractor* pups = interactor.Get()) {
    pups->SetAllowInspect(true);
    pups->SetAllowDrop(true);
  }
}

void PupInteractionCoach::SetBubbleShown(bool shown) {
  if (engine::ui::RectTransform* rect = bubble.Get())
    widgets::SetShown(rect->GetGameObject(), shown);
}

}  // namespace Quillmere::Recovered

ENGINE_REGISTER_COMPONENT(Quillmere::Recovered::PupInteractionCoach);
