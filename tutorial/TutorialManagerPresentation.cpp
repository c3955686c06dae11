// The tutorial's screen around the steps: the HUD controls hidden at the start and revealed
// step by step, the finale card, the coin plate's pulse and the closing hint box. Every
// animation runs on real time, so it plays while the game is paused.

#include "core/GameplayVfxDirector.h"
#include "core/Sfx.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Screen.h"
#include "tutorial/TutorialManager.h"

namespace Quillmere::Tutorial {
namespace {

namespace tween = engine::tween;
using engine::Vec3;

constexpr float kRevealFromScale = 0.6f;
constexpr float kPulseScale = 1.12f;
constexpr float kPulseSeconds = 0.45f;
constexpr float kCardFromScale = 0.6f;
constexpr float kCardInSeconds = 0.45f;
constexpr float kCardOutScale = 0.8f;
constexpr float kCardOutSeconds = 0.22f;
constexpr int kConfettiPieces = 48;
constexpr float kConfettiPower = 1.1f;
constexpr float kTitlePunch = 0.15f;
constexpr float kTitlePunchSeconds = 0.6f;
constexpr float kTitlePunchDelay = 0.35f;
constexpr float kHintFromScale = 0.85f;
constexpr float kHintInSeconds = 0.3f;

}  // namespace

// ---------------------------------------------------------------- HUD lock and reveal

void TutorialManager::LockHud() {
  // Returning before hudLocked is set makes RevealHudUpTo and ReleaseHud do nothing as well.
  if (hudReveals.empty()) return;
  hudLocked = true;
  const auto& steps = config->steps;
  // The three arrays run parallel to hudReveals. An entry that names no step, or one not in the
  // config, stays at kNever and appears only when RevealHudUpTo is given kNever or the HUD is
  // released.
  revealAt.assign(hudReveals.size(), kNever);
  revealed.assign(hudReveals.size(), false);
  revealOwners.assign(hudReveals.size(), UI::HudOwner());
  for (size_t e = 0; e < hudReveals.size(); ++e) {
    const HudReveal& entry = hudReveals[e];
    if (entry.items.empty()) continue;
    if (!entry.atStep.empty()) {
      for (size_t s = 0; s < steps.size(); ++s)
        if (steps[s].id == entry.atStep) {
          // Stored as an index, so an entry naming the third step gets 2.
          revealAt[e] = int(s);
          break;
        }
    }
    // Each entry with items hides them under its own token, so showing one entry later does not
    // lift the hide of another.
    revealOwners[e] = UI::HudOwner::Unique();
    UI::HudVisibility::Hide(revealOwners[e], entry.items, 0);
  }
}

void TutorialManager::RevealHudUpTo(int s) {
  if (!hudLocked) return;
  bool popped = false;
  for (size_t e = 0; e < hudReveals.size(); ++e) {
    // Compares with "up to" and not "equal", so entries of skipped steps are caught up: a call
    // with 4 also reveals those set for 0 to 3. The revealed flag keeps a repeated call from
    // playing the pop again.
    if (revealed[e] || revealAt[e] > s) continue;
    revealed[e] = true;
    UI::HudVisibility::Show(revealOwners[e], std::max(0.0f, revealFadeSeconds));
    if (revealPopSeconds <= 0) continue;
    for (const engine::Ref<engine::GameObject>& ref : hudReveals[e].items) {
      engine::GameObject* item = ref.Get();
      // An item that is inactive or still hidden after this Show gets no pop and does not count
      // towards the sound.
      if (!item || !item->ActiveInHierarchy() || UI::HudVisibility::IsHidden(item)) continue;
      engine::Transform& t = item->GetTransform();
      // Any running animation is finished before the scale is read. Otherwise a value caught
      // midway, such as the 0.6 start of a pop, would be taken for the resting size and kept.
      tween::CompleteTarget(t);
      const Vec3 rest = t.LocalScale();
      t.SetLocalScale(rest * kRevealFromScale);
      tween::Scale(t, rest, revealPopSeconds)
          .SetEase(tween::Ease::OutBack)
          .SetIgnoreTimeScale()
          .SetLink(*item);
      popped = true;
    }
  }
  // One sound per call however many items popped, and none for the kNever call that reveals
  // everything.
  if (popped && s != kNever) Sfx::PlayUI(config->unlockSound);
}

void TutorialManager::ReleaseHud() {
  // Only a lock this manager took is given back: a done or empty tutorial, or one unloaded
  // before its first frame, never hid anything, and its entries have no tokens to show.
  if (!hudLocked) return;
  hudLocked = false;
  for (size_t e = 0; e < hudReveals.size(); ++e) {
    // Goes through the entries already revealed as well, with no fade and no pop.
    UI::HudVisibility::Show(revealOwners[e], 0);
    revealed[e] = true;
  }
}

// ---------------------------------------------------------------- finale

void TutorialManager::ShowFinale() {
  if (auto* b = bubble.Get()) b->Hide(true);
  engine::GameObject* panel = finalePanel.Get();
  if (!panel) {
    finaleDone = true;  // nothing to press: the step completes on the next frame
    return;
  }
  const TutorialConfig& c = *config;
  if (auto* t = finaleTitle.Get()) t->SetText(c.finaleTitle);
  if (auto* t = finaleBody.Get()) t->SetText(c.finaleBody);
  if (auto* t = finaleButtonLabel.Get()) t->SetText(c.finaleButton);
  panel->SetActive(true);
  Sfx::PlayUI(c.fanfareSound);
  engine::Transform& card =
      finaleCard ? finaleCard->GetTransform() : panel->GetTransform();
  // A closing sequence still running from HideFinale would switch the panel off at its end, so it
  // has to be killed before the card opens.
  finaleTween.Kill();
  card.SetLocalScale(Vec3(kCardFromScale));
  finaleTween = tween::NewSequence(GetWorld());
  finaleTween.Append(tween::Scale(card, 1.0f, kCardInSeconds).SetEase(tween::Ease::OutBack));
  // The sequence dies with this component (killed when disabled), so its steps may use `this`.
  finaleTween.AppendCallback([this] {
    // Runs once the card has reached full size, 0.45 s in. The burst sits at half the width and
    // 0.6 of the height, (960, 648) on a 1920 by 1080 screen.
    if (auto* p = praise.Get())
      p->Burst(engine::Vec2(float(engine::ui::Screen::Width()) * 0.5f,
                            float(engine::ui::Screen::Height()) * 0.6f),
               kConfettiPieces, kConfettiPower);
  });
  finaleTween.SetIgnoreTimeScale().SetLink(GetGameObject());
  if (auto* title = finaleTitle.Get()) {
    engine::Transform& t = title->GetTransform();
    // The title's punch runs outside finaleTween, so killing that sequence does not stop it; an
    // earlier one is ended here. With its 0.35 s delay it begins 0.1 s before the card has
    // finished growing.
    tween::KillTarget(t);
    tween::PunchScale(t, Vec3(kTitlePunch), kTitlePunchSeconds, 5, 0.5f)
        .SetDelay(kTitlePunchDelay)
        .SetIgnoreTimeScale()
        .SetLink(title->GetGameObject());
  }
  Recovered::GameplayVfxDirector::Play(Recovered::GameplayVfxCue::TutorialSuccess, SuccessPoint());
}

void TutorialManager::HideFinale() {
  engine::GameObject* panel = finalePanel.Get();
  if (!panel) return;
  // Stops the opening sequence, so that two animations do not scale the same card and the confetti
  // cannot fire during closing.
  finaleTween.Kill();
  engine::Ref<engine::Transform> card =
      finaleCard ? &finaleCard->GetTransform() : &panel->GetTransform();
  // The callback runs 0.22 s later, when the panel or card may be gone, so it holds references it
  // can test instead of raw pointers.
  engine::Ref<engine::GameObject> panelRef = panel;
  finaleTween = tween::NewSequence(GetWorld());
  finaleTween.Append(tween::Scale(*card, kCardOutScale, kCardOutSeconds).SetEase(tween::Ease::InBack));
  finaleTween.AppendCallback([panelRef, card] {
    if (engine::GameObject* p = panelRef.Get()) p->SetActive(false);
    // The shrink ends at 0.8; the full size is put back once the panel is off.
    if (engine::Transform* t = card.Get()) t->SetLocalScale(Vec3(1.0f));
  });
  finaleTween.SetIgnoreTimeScale().SetLink(GetGameObject());
}

// ---------------------------------------------------------------- coin plate and hint

void TutorialManager::StopCoinPulse() {
  coinPulse.Kill();
  // Killing the loop leaves the plate at whatever size it had reached, so its scale is set back to
  // 1.
  if (auto* plate = coinPlate.Get()) plate->GetTransform().SetLocalScale(Vec3(1.0f));
}

void TutorialManager::StartCoinPulse() {
  engine::ui::RectTransform* plate = coinPlate.Get();
  if (!plate) return;
  // Restarting from a clean stop makes the pulse swing between 1 and 1.12 and keeps two loops from
  // running on the plate.
  StopCoinPulse();
  Sfx::PlayUI(config->unlockSound);
  // Endless: 0.45 s up and 0.45 s back, 0.9 s a cycle, until StopCoinPulse kills it or its link to
  // the plate ends it.
  coinPulse = tween::Scale(plate->GetTransform(), kPulseScale, kPulseSeconds)
                  .SetEase(tween::Ease::InOutSine)
                  .SetLoops(-1, tween::LoopType::Yoyo)
                  .SetIgnoreTimeScale()
                  .SetLink(plate->GetGameObject());
}

void TutorialManager::ShowHintBox() {
  engine::GameObject* box = hintBox.Get();
  const std::string& hint = config->closingHint;
  // An empty hint in the config is the way to have no closing box; it is then not activated here.
  if (!box || hint.empty()) return;
  if (auto* t = hintText.Get()) t->SetText(hint);
  box->SetActive(true);
  engine::Transform& t = box->GetTransform();
  // Set before the animation starts, so the box grows from 0.85 each time it is shown.
  t.SetLocalScale(Vec3(kHintFromScale));
  tween::Scale(t, 1.0f, kHintInSeconds)
      .SetEase(tween::Ease::OutBack)
      .SetIgnoreTimeScale()
      .SetLink(*box);
}

}  // namespace Quillmere::Tutorial
