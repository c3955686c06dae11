/*
 * Runs two image layers in alternating roles: currentImage shows a picture while nextImage waits
 * unseen. PlaySplashLoop sets both up and starts one looping sequence, whose callbacks choose and
 * start the next picture before the fade and swap the roles after it. Scale and drift run as
 * separate tweens kept per layer, so a picture goes on moving when its role changes. Playing
 * again, disabling and destroying all go through StopSplashLoop, which kills the sequence and the
 * motion.
 */
#include "shell/SplashImageBlend.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/math/Random.h"
#include "platform/tween/Tweens.h"

using engine::tween::Ease;

namespace {

// The layers take no taps: the splash is a picture, not a control.
void Show(engine::ui::Image& image, const std::string& sprite, float alpha) {
  image.sprite = sprite;
  image.color = engine::Color(1, 1, 1, alpha);
  image.raycastTarget = false;
}

}  // namespace

// The resting positions are read before any tween moves the layers; ResetLayer goes back to them,
// so drift does not add up from picture to picture.
void SplashImageBlend::Awake() {
  if (engine::ui::Image* a = imageA.Get())
    imageAOriginalPosition = engine::ui::RequireRectTransform(a->GetGameObject()).anchoredPosition;
  if (engine::ui::Image* b = imageB.Get())
    imageBOriginalPosition = engine::ui::RequireRectTransform(b->GetGameObject()).anchoredPosition;
}

void SplashImageBlend::OnEnable() {
  if (playOnEnable) PlaySplashLoop();
}

void SplashImageBlend::OnDisable() {
  StopSplashLoop();
}

void SplashImageBlend::OnDestroy() {
  StopSplashLoop();
}

void SplashImageBlend::PlaySplashLoop() {
  StopSplashLoop();
  if (!imageA || !imageB) {
    engine::Log::Warning("SplashImageBlend: Assign Image A and Image B.", &GetGameObject());
    return;
  }
  if (splashSprites.empty()) {
    engine::Log::Warning("SplashImageBlend: Splash sprites are empty.", &GetGameObject());
    return;
  }
  currentIndex = randomOrder ? RandomIndex() : 0;
  currentImage = imageA;
  nextImage = imageB;

  engine::ui::Image& current = *currentImage.Get();
  engine::ui::Image& next = *nextImage.Get();
  Show(current, splashSprites[size_t(currentIndex)], 1);
  Show(next, std::string(), 0);
  ResetLayer(current);
  ResetLayer(next);
  // The first picture moves from the start of its display, so with the defaults its 4.4 s motion
  // is cut at 4.2 s by OnBlendComplete.
  StartMotion(current);
  StartTransition();
}

// Leaves alpha, scale and position as they stand; PlaySplashLoop sets them afresh.
void SplashImageBlend::StopSplashLoop() {
  if (splashSequence.IsActive()) splashSequence.Kill();
  splashSequence = {};
  for (engine::tween::Tween& t : motionA) t.Kill();
  for (engine::tween::Tween& t : motionB) t.Kill();
}

// One cycle: show, then prepare the next picture and cross-fade to it; the layers swap roles at
// the end and the cycle restarts. The fade reads the layers' roles when it runs, so one endless
// sequence serves every cycle.
void SplashImageBlend::StartTransition() {
  const engine::Ref<SplashImageBlend> self(this);
  auto blend = [self](float amount) {
    if (!self) return;
    if (engine::ui::Image* current = self->currentImage.Get()) current->SetAlpha(1 - amount);
    if (engine::ui::Image* next = self->nextImage.Get()) next->SetAlpha(amount);
  };
  // With the defaults a cycle lasts 4.2 s: PrepareNext at 3 s, the fade until 4.2 s, then
  // OnBlendComplete.
  splashSequence = engine::tween::NewSequence();
  splashSequence.AppendInterval(imageDisplayTime)
      .AppendCallback([self] {
        if (self) self->PrepareNext();
      })
      .Append(engine::tween::FromTo(blend, 0.0f, 1.0f, blendDuration).SetEase(Ease::InOutSine))
      .AppendCallback([self] {
        if (self) self->OnBlendComplete();
      })
      .SetLoops(-1)
      .SetIgnoreTimeScale(ignoreTimeScale)
      .SetLink(GetGameObject());
}

void SplashImageBlend::PrepareNext() {
  engine::ui::Image* next = nextImage.Get();
  if (!next) return;
  const int index = NextIndex();
  Show(*next, splashSprites[size_t(index)], 0);
  ResetLayer(*next);
  StartMotion(*next);
  // From here CurrentIndex() names the incoming picture, although CurrentImage() is still the
  // outgoing layer until the fade ends.
  currentIndex = index;
}

void SplashImageBlend::OnBlendComplete() {
  if (engine::ui::Image* old = currentImage.Get()) {
    // Stops the outgoing layer alone; the incoming one keeps its motion.
    KillLayerTweens(*old);
    old->SetAlpha(0);
  }
  std::swap(currentImage, nextImage);
  if (engine::ui::Image* current = currentImage.Get()) current->SetAlpha(1);
  // After the swap this is the layer just hidden, so its jump back to rest is not seen.
  if (engine::ui::Image* next = nextImage.Get()) ResetLayer(*next);
}

void SplashImageBlend::ResetLayer(engine::ui::Image& image) {
  KillLayerTweens(image);
  image.GetTransform().SetLocalScale(engine::Vec3(startScale));
  engine::ui::RequireRectTransform(image.GetGameObject()).anchoredPosition =
      OriginalPosition(image);
}

void SplashImageBlend::StartMotion(engine::ui::Image& image) {
  ResetLayer(image);
  engine::ui::RectTransform& rect = engine::ui::RequireRectTransform(image.GetGameObject());
  // The axes are drawn separately: with 25, a picture may end at (10, -25) from its resting
  // position.
  const engine::Vec2 drift(engine::Random::Range(-movementAmount, movementAmount),
                           engine::Random::Range(-movementAmount, movementAmount));
  const float seconds = imageDisplayTime + blendDuration + 0.2f;
  const engine::Ref<engine::ui::RectTransform> ref(&rect);
  // The arrays are chosen by layer, not by role, so the handles stay with their image after a
  // swap.
  engine::tween::Tween* motion = &image == imageA.Get() ? motionA : motionB;
  motion[0] = engine::tween::Scale(image.GetTransform(), endScale, seconds)
                  .SetEase(Ease::Linear)
                  .SetIgnoreTimeScale(ignoreTimeScale);
  // The tween holds a reference and tests it on both sides, as the rect may be gone before the
  // motion ends.
  motion[1] = engine::tween::To([ref] { return ref ? ref->anchoredPosition : engine::Vec2(0.0f); },
                                [ref](engine::Vec2 p) {
                                  if (ref) ref->anchoredPosition = p;
                                },
                                OriginalPosition(image) + drift, seconds)
                  .SetEase(Ease::Linear)
                  .SetIgnoreTimeScale(ignoreTimeScale)
                  .SetTarget(rect);
}

void SplashImageBlend::KillLayerTweens(const engine::ui::Image& image) {
  engine::tween::Tween* motion = &image == imageA.Get() ? motionA : motionB;
  motion[0].Kill();
  motion[1].Kill();
}

engine::Vec2 SplashImageBlend::OriginalPosition(const engine::ui::Image& image) const {
  return &image == imageA.Get() ? imageAOriginalPosition : imageBOriginalPosition;
}

int SplashImageBlend::NextIndex() {
  if (randomOrder) return RandomIndex();
  return (currentIndex + 1) % int(splashSprites.size());
}

// Never the same picture twice in a row, when there is a choice.
int SplashImageBlend::RandomIndex() {
  const int count = int(splashSprites.size());
  // With a single picture the redraw below could not end once index 0 had been recorded.
  if (count < 2) return 0;
  // Starting from the previous index forces at least one draw; the initial -1 matches no index, so
  // the first draw stands.
  int pick = previousRandomIndex;
  while (pick == previousRandomIndex) pick = engine::Random::Range(0, count);
  previousRandomIndex = pick;
  return pick;
}

ENGINE_REGISTER_COMPONENT(SplashImageBlend);
