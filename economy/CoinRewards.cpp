/*
 * Pays coins when a pup is fed or wood is burned and plays the show that goes with it. Both
 * signals, connected while the component is enabled, end in Award, which credits the wallet first
 * and then starts the burst, the sound, the label and the plate punch. The label's tween is kept
 * so that the next reward can stop it and start over from the resting position recorded in Awake.
 */
#include "economy/CoinRewards.h"

#include <algorithm>

#include "core/GameplayVfxDirector.h"
#include "core/Sfx.h"
#include "family/PupRuntimeActor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/math/Numbers.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Camera.h"

ENGINE_REGISTER_COMPONENT(Quillmere::Recovered::CoinRewards);

namespace Quillmere::Recovered {

namespace tween = engine::tween;

void CoinRewards::Awake() {
  floatSeconds = std::max(0.1f, floatSeconds);
  floatDistance = std::max(0.0f, floatDistance);
  if (engine::ui::Text* text = floatingLabel.Get()) {
    if (engine::ui::RectTransform* rect = text->GetRectTransform())
      labelRest = rect->anchoredPosition;
    text->GetGameObject().SetActive(false);
  }
}

void CoinRewards::OnEnable() {
  if (ChickenHuntInteractor* hunter = hunt.Get())
    fed = hunter->PupFed.Connect(
        [this](PupRuntimeActor& pup, int32_t left) { OnPupFed(&pup, left); });
  if (WoodCarryController* wood = woodCarry.Get())
    burned = wood->Burned.Connect([this](int32_t pieces) { OnWoodBurned(pieces); });
}

void CoinRewards::OnDisable() {
  burned.Disconnect();
  fed.Disconnect();
}

void CoinRewards::OnDestroy() {
  // The tween is linked to the label's object, not to this one, so it has to be stopped here when
  // only this component goes.
  floatTween.Kill();
}

int64_t CoinRewards::MealReward() const {
  return economy ? std::max<int64_t>(0, economy->coinsPerMeal) : kMealFallback;
}

int64_t CoinRewards::BurnReward(int pieces) const {
  if (pieces < 0) return 0;
  const int64_t perPiece = fire ? std::max<int64_t>(0, fire->coinsPerPiece) : kPieceFallback;
  // In 64 bits: a large count times the per-piece pay must not wrap.
  return engine::numbers::SaturatingMul(int64_t{pieces}, perPiece);
}

void CoinRewards::OnPupFed(PupRuntimeActor* pup, int /*servingsLeft*/) {
  // Without a pup the burst stays empty, and the meal is still paid.
  std::optional<engine::Vec3> burst;
  if (pup) burst = pup->AimPoint() + engine::Vec3(0, 0.25f, 0);
  Award(MealReward(), burst);
}

void CoinRewards::OnWoodBurned(int pieces) {
  std::optional<engine::Vec3> burst;
  if (const WoodCarryController* wood = woodCarry.Get())
    if (const engine::Transform* fireSpot = wood->Campfire())
      burst = fireSpot->Position() + engine::Vec3(0, 1.2f, 0);
  Award(BurnReward(pieces), burst);
}

void CoinRewards::Award(int64_t coins, std::optional<engine::Vec3> burst) {
  if (coins <= 0) return;
  if (CoinWallet* w = wallet.Get()) w->Add(coins);
  if (burst) GameplayVfxDirector::Play(GameplayVfxCue::CoinGain, *burst);
  if (coinSound) {
    const engine::Camera* camera = engine::Camera::Main();
    Sfx::Play(coinSound.Get(), camera ? camera->GetTransform().Position() : engine::Vec3(0.0f));
  }
  ShowLabel(coins);
  PunchPlate();
}

void CoinRewards::ShowLabel(int64_t coins) {
  engine::ui::Text* text = floatingLabel.Get();
  if (!text) return;
  engine::ui::RectTransform* rect = text->GetRectTransform();
  // Stopped before the label is reset, or the old float would go on moving and fading it alongside
  // the new one.
  floatTween.Kill();
  text->SetText("+" + engine::numbers::FormatInt64(coins));
  text->SetAlpha(1);
  engine::GameObject& object = text->GetGameObject();
  engine::Transform& transform = object.GetTransform();
  transform.SetLocalScale(engine::Vec3(0.6f));
  if (rect) rect->anchoredPosition = labelRest;
  object.SetActive(true);

  // The callbacks run on later frames, when the label may be gone, so they capture references they
  // can test instead of the raw pointers used above.
  const engine::Ref<engine::ui::Text> label = floatingLabel;
  const engine::Ref<engine::ui::RectTransform> labelRect(rect);
  const float top = labelRest.y + floatDistance;
  tween::Sequence s = tween::NewSequence();
  s.Append(tween::Scale(transform, 1.0f, 0.25f).SetEase(tween::Ease::OutBack));
  if (rect)
    s.Join(tween::To([labelRect] { return labelRect ? labelRect->anchoredPosition.y : 0.0f; },
                     [labelRect](float y) {
                       if (labelRect) labelRect->anchoredPosition.y = y;
                     },
                     top, floatSeconds)
               .SetEase(tween::Ease::OutQuad));
  // The fade starts at 55% of the rise and takes the remaining 45%, so both end together: with 1.1
  // seconds it begins at 0.605 and lasts 0.495.
  s.Insert(0.55f * floatSeconds, tween::To([label] { return label ? label->color.a : 0.0f; },
                                           [label](float a) {
                                             if (label) label->SetAlpha(a);
                                           },
                                           0.0f, 0.45f * floatSeconds));
  s.OnComplete([label] {
    if (label) label->GetGameObject().SetActive(false);
  });
  s.SetIgnoreTimeScale().SetLink(object);
  floatTween = s;
}

void CoinRewards::PunchPlate() {
  engine::ui::RectTransform* plate = coinPlate.Get();
  if (!plate) return;
  engine::Transform& transform = plate->GetTransform();
  // Finishes a punch still running on the plate, so the new one starts from the resting scale and
  // rewards in quick succession do not build on a half-punched size.
  tween::CompleteTarget(transform);
  tween::PunchScale(transform, engine::Vec3(0.12f), 0.35f, 6, 0.5f).SetIgnoreTimeScale();
}

}  // namespace Quillmere::Recovered
