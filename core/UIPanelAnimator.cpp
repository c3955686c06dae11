/*
 * Builds a panel's motion as tween sequences: one slot for the running intro or outro, and one per
 * idle loop and flare sweep. PlayIntro puts the elements in their start pose and tweens them home;
 * its completion unlocks input and starts the loops and sweeps. PlayOutro stops those first,
 * tweens the elements away, then deactivates the panel and calls back. Both plays measure from the
 * positions Prepare recorded, while loops measure from the state found at their own start, so a
 * loop must be stopped with its state restored before anything reads or moves its element.
 */
#include "core/UIPanelAnimator.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/math/Random.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

namespace {

using engine::Ref;
using engine::Vec2;
using engine::Vec3;
using engine::tween::Ease;
using engine::tween::Sequence;
using engine::tween::Tween;
using engine::ui::CanvasGroup;
using engine::ui::RectTransform;

constexpr float kTuckedScale = 0.92f;  // elements grow from, and shrink to, this scale

// The accessors test the Ref on each call, so a tween whose rectangle is gone reads zero and
// writes nothing. SetTarget is what lets KillElementTweens find the tween through its rectangle.
Tween MoveAnchored(RectTransform& rect, Vec2 to, float seconds) {
  const Ref<RectTransform> ref(rect);
  return engine::tween::To([ref] { return ref ? ref->anchoredPosition : Vec2(0.0f); },
                           [ref](Vec2 p) {
                             if (ref) ref->anchoredPosition = p;
                           },
                           to, seconds)
      .SetTarget(rect);
}

Tween FadeGroup(CanvasGroup& group, float to, float seconds) {
  const Ref<CanvasGroup> ref(group);
  return engine::tween::To([ref] { return ref ? ref->alpha : 0.0f; },
                           [ref](float a) {
                             if (ref) ref->alpha = a;
                           },
                           to, seconds)
      .SetTarget(group);
}

Tween Fill(engine::ui::Image& image, float to, float seconds) {
  const Ref<engine::ui::Image> ref(image);
  return engine::tween::To([ref] { return ref ? ref->fillAmount : 0.0f; },
                           [ref](float f) {
                             if (ref) ref->SetFillAmount(f);
                           },
                           to, seconds)
      .SetTarget(image);
}

// The element's anchored-position tweens target its rectangle, its scale and rotation tweens
// its transform.
void KillElementTweens(RectTransform& rect) {
  engine::tween::KillTarget(rect);
  engine::tween::KillTarget(rect.GetTransform());
}

void SetInteractive(CanvasGroup& group, bool on) {
  group.interactable = on;
  group.blocksRaycasts = on;
}

// One cycle of an idle loop, from the base state the loop found. "Then" steps follow everything
// before them; "with" steps run alongside the step before.
void AppendCycle(Sequence& s, const UILoopAnimationData& e, RectTransform& rect) {
  engine::Transform& t = rect.GetTransform();
  // The step lengths below are fractions of d that add up to 1 in each kind, so d is the whole
  // animated part. Each kind also ends on the base values, which lets the Restart loop begin again
  // without a jump.
  const float d = std::max(0.05f, e.duration);
  const float scale = std::max(0.01f, e.scaleAmount);
  const float m = e.moveDistance;
  const float r = e.rotationAngle;
  const Vec3 base = e.baseScale;
  const Vec2 at = e.basePosition;
  const float z = e.baseRotation.z;
  auto grow = [&](float factor, float seconds, Ease ease) {
    return engine::tween::Scale(t, base * factor, seconds).SetEase(ease);
  };
  auto move = [&](Vec2 to, float seconds, Ease ease) {
    return MoveAnchored(rect, to, seconds).SetEase(ease);
  };
  auto turn = [&](float degrees, float seconds, Ease ease) {
    return engine::tween::LocalRotateZ(t, degrees, seconds).SetEase(ease);
  };

  switch (e.animationType) {
    case UILoopAnimationType::Pulse:
      s.Append(grow(1 + scale, 0.5f * d, e.ease)).Append(grow(1, 0.5f * d, e.ease));
      break;
    case UILoopAnimationType::Heartbeat:
      // With scaleAmount 0.095 the beats peak at 1.095 and about 1.062 times the base scale. The
      // closing rest is 0.3 of d, or 0.228 s at the default 0.76 s.
      s.Append(grow(1 + scale, 0.18f * d, Ease::OutQuad))
          .Append(grow(1, 0.14f * d, Ease::InQuad))
          .Append(grow(1 + 0.65f * scale, 0.16f * d, Ease::OutQuad))
          .Append(grow(1, 0.22f * d, Ease::OutBack))
          .AppendInterval(0.3f * d);
      break;
    case UILoopAnimationType::FloatY:
      s.Append(move(at + Vec2(0, m), 0.5f * d, e.ease)).Append(move(at, 0.5f * d, e.ease));
      break;
    case UILoopAnimationType::FloatX:
      s.Append(move(at + Vec2(m, 0), 0.5f * d, e.ease)).Append(move(at, 0.5f * d, e.ease));
      break;
    case UILoopAnimationType::Bounce:
      s.Append(move(at + Vec2(0, m), 0.35f * d, Ease::OutQuad))
          .Append(move(at, 0.65f * d, Ease::OutBounce));
      break;
    case UILoopAnimationType::Wiggle:
      // With rotationAngle 4 the element turns to +4, -4, +2.2 and back to 0 degrees from its base
      // angle.
      s.Append(turn(z + r, 0.2f * d, Ease::OutQuad))
          .Append(turn(z - r, 0.35f * d, Ease::InOutSine))
          .Append(turn(z + 0.55f * r, 0.25f * d, Ease::InOutSine))
          .Append(turn(z, 0.2f * d, Ease::OutQuad));
      break;
    case UILoopAnimationType::AttentionPop:
      // The first tilt ends at 0.2 of d, before its growth at 0.25; the next Append waits for the
      // longer of the two.
      s.Append(grow(1 + 1.35f * scale, 0.25f * d, Ease::OutBack))
          .Join(turn(z + r, 0.2f * d, Ease::OutQuad))
          .Append(grow(1 - 0.18f * scale, 0.2f * d, Ease::InQuad))
          .Join(turn(z - r, 0.2f * d, Ease::InOutSine))
          .Append(grow(1, 0.3f * d, Ease::OutBack))
          .Join(turn(z, 0.3f * d, Ease::OutBack))
          .AppendInterval(0.25f * d);
      break;
  }
  // A kind outside the list adds nothing: its cycle is only its waits.
}

}  // namespace

void UIPanelAnimator::Awake() {
  Prepare();
}

// Once per component: the panel's layout as it was first seen is where elements come home to.
// Also run from the plays, for a panel first shown under an inactive parent, which has not woken.
void UIPanelAnimator::Prepare() {
  // A second run could record elements in the middle of a slide as their home.
  if (prepared) return;
  prepared = true;
  if (!canvasGroup) canvasGroup = GetGameObject().GetComponent<CanvasGroup>();
  originalPositions.assign(animatedItems.size(), Vec2(0.0f));
  // An empty entry keeps (0, 0), so both lists stay aligned by index.
  for (size_t i = 0; i < animatedItems.size(); ++i)
    if (const RectTransform* item = animatedItems[i].Get())
      originalPositions[i] = item->anchoredPosition;
}

// Elements of an intro cut off here may stay out of place; the next PlayIntro sets them again from
// originalPositions.
void UIPanelAnimator::OnDisable() {
  KillSequence();
  StopLoopAnimations(true);
  StopFlareAnimations(true);
}

Sequence UIPanelAnimator::NewSequence() const {
  Sequence s = engine::tween::NewSequence();
  s.SetIgnoreTimeScale(ignoreTimeScale).SetLink(GetGameObject());
  return s;
}

Vec2 UIPanelAnimator::Offset(float moveX, float moveY) const {
  // Drawn once per element and per play, so neighbours may come from different sides and an
  // element need not leave the way it came. With moveY at -80 the vertical cases give 80 units
  // below or above home; without random direction the sign is kept, so elements start below.
  if (randomDirection) {
    switch (engine::Random::Range(0, 4)) {
      case 0:
        return {moveX, 0};
      case 1:
        return {-moveX, 0};
      case 2:
        return {0, moveY};
      default:
        return {0, -moveY};
    }
  }
  return animateFromX ? Vec2(moveX, 0) : Vec2(0, moveY);
}

void UIPanelAnimator::KillSequence() {
  sequence.Kill();
  sequence = {};
  for (const Ref<RectTransform>& item : animatedItems)
    if (RectTransform* rect = item.Get()) KillElementTweens(*rect);
}

// Prepare must come first, as it records the home positions that the start pose below moves away
// from.
void UIPanelAnimator::PlayIntro() {
  Prepare();
  KillSequence();
  StopLoopAnimations(true);  // flares go on; they restart when the intro completes
  GetGameObject().SetActive(true);
  CanvasGroup* group = canvasGroup.Get();
  if (group) {
    group->alpha = 0;
    SetInteractive(*group, false);
  }

  sequence = NewSequence();
  if (group) sequence.Insert(0, FadeGroup(*group, 1, introDuration));
  // An element added to the list after Prepare has no recorded home and is left out.
  const size_t count = std::min(animatedItems.size(), originalPositions.size());
  for (size_t i = 0; i < count; ++i) {
    RectTransform* rect = animatedItems[i].Get();
    if (!rect) continue;  // still counts for the stagger
    KillElementTweens(*rect);
    const Vec2 home = originalPositions[i];
    // The start pose is written now, not when the tween begins, so an element whose turn comes
    // late waits there instead of showing at home.
    rect->anchoredPosition = home + Offset(introMoveX, introMoveY);
    rect->GetTransform().SetLocalScale(Vec3(kTuckedScale));
    // With the defaults the element at index 3 starts at 0.12 s and arrives at 0.47 s, after the
    // fade has ended at 0.35 s. Input waits for the last of them.
    const float at = float(i) * introDelayStep;
    sequence.Insert(at, MoveAnchored(*rect, home, introDuration).SetEase(introEase));
    sequence.Insert(
        at, engine::tween::Scale(rect->GetTransform(), 1.0f, introDuration).SetEase(Ease::OutBack));
  }
  const Ref<UIPanelAnimator> self(this);
  sequence.OnComplete([self] {
    if (self) self->OnIntroComplete();
  });
}

// The loops start here and no earlier because StartLoop takes the current pose as its base; during
// the slide it would record a place away from home.
void UIPanelAnimator::OnIntroComplete() {
  sequence = {};
  if (CanvasGroup* group = canvasGroup.Get()) SetInteractive(*group, true);
  StartLoopAnimations();
  StartFlareAnimations();
}

void UIPanelAnimator::PlayOutro(std::function<void()> onComplete) {
  Prepare();
  // Restoring the loops' base state comes before the tweens are built, so the outro leaves from
  // the rest pose and not from mid-beat.
  StopLoopAnimations(true);
  StopFlareAnimations(true);
  KillSequence();
  CanvasGroup* group = canvasGroup.Get();
  if (group) SetInteractive(*group, false);

  sequence = NewSequence();
  if (group) sequence.Insert(0, FadeGroup(*group, 0, outroDuration));
  const size_t count = std::min(animatedItems.size(), originalPositions.size());
  for (size_t i = 0; i < count; ++i) {
    RectTransform* rect = animatedItems[i].Get();
    if (!rect) continue;
    KillElementTweens(*rect);
    // Measured from the recorded home, not the current place, so an outro that cuts off an intro
    // still ends at the same distance.
    const Vec2 away = originalPositions[i] + Offset(outroMoveX, outroMoveY);
    const float at = float(i) * outroDelayStep;
    sequence.Insert(at, MoveAnchored(*rect, away, outroDuration).SetEase(outroEase));
    sequence.Insert(at, engine::tween::Scale(rect->GetTransform(), kTuckedScale, outroDuration)
                            .SetEase(Ease::InBack));
  }
  const Ref<UIPanelAnimator> self(this);
  sequence.OnComplete([self, done = std::move(onComplete)] {
    if (self) self->OnOutroComplete(done);
  });
}

// The callback runs last so that it may show this panel again; deactivating after it would undo
// that.
void UIPanelAnimator::OnOutroComplete(const std::function<void()>& onComplete) {
  sequence = {};
  GetGameObject().SetActive(false);
  if (onComplete) onComplete();
}

void UIPanelAnimator::StartLoopAnimations() {
  // Restores before StartLoop reads the base. Restarting at a peak of 1.095 without this would
  // make 1.095 the new base and the next peak about 1.2.
  StopLoopAnimations(true);
  // The stagger goes by index, so disabled and empty entries still take up their step.
  for (size_t i = 0; i < loopAnimations.size(); ++i)
    StartLoop(i, useAutomaticLoopStagger ? loopStagger * float(i) : 0.0f);
}

void UIPanelAnimator::StartLoop(size_t index, float extraStagger) {
  if (index >= loopAnimations.size()) return;
  UILoopAnimationData& entry = loopAnimations[index];
  RectTransform* rect = entry.target.Get();
  if (!entry.enabled || !rect) return;

  // Taken afresh at every start, so a loop always comes back to where it found its element.
  engine::Transform& t = rect->GetTransform();
  entry.basePosition = rect->anchoredPosition;
  entry.baseScale = t.LocalScale();
  entry.baseRotation = t.LocalEulerAngles();
  entry.stateCached = true;
  entry.loopSequence.Kill();

  Sequence s = NewSequence();
  // The start wait belongs to the cycle, so it comes before every repeat, stagger included.
  if (const float wait = std::max(0.0f, entry.startDelay + extraStagger); wait > 0)
    s.AppendInterval(wait);
  AppendCycle(s, entry, *rect);
  if (entry.waitBetweenLoops > 0) s.AppendInterval(entry.waitBetweenLoops);
  // As the stagger is part of the cycle, periods differ: with the defaults entry 0 repeats every
  // 1.6 s and entry 1 every 1.82 s, so they drift apart.
  s.SetLoops(-1, engine::tween::LoopType::Restart);
  entry.loopSequence = s;
}

void UIPanelAnimator::StopLoopAnimations(bool restoreState) {
  for (UILoopAnimationData& entry : loopAnimations) {
    entry.loopSequence.Kill();
    entry.loopSequence = {};
    RectTransform* rect = entry.target.Get();
    // stateCached stays set after a stop, so a later restoring stop writes the same base values
    // again, even with no loop running. An entry that has not been started is left alone.
    if (!restoreState || !rect || !entry.stateCached) continue;
    rect->anchoredPosition = entry.basePosition;
    rect->GetTransform().SetLocalScale(entry.baseScale);
    rect->GetTransform().SetLocalEulerAngles(entry.baseRotation);
  }
}

void UIPanelAnimator::StartFlareAnimations() {
  // No reset is needed for the entries started below, which empty their own image; a disabled
  // entry keeps its fill.
  StopFlareAnimations(false);
  for (size_t i = 0; i < flareFillAnimations.size(); ++i) {
    UIFlareFillData& entry = flareFillAnimations[i];
    engine::ui::Image* image = entry.flareImage.Get();
    if (!entry.enabled || !image) continue;
    image->SetFillAmount(0);

    const float stagger = useAutomaticFlareStagger ? flareStagger * float(i) : 0.0f;
    const float fill = std::max(0.05f, entry.fillDuration);
    Sequence s = NewSequence();
    if (const float wait = std::max(0.0f, entry.startDelay + stagger); wait > 0)
      s.AppendInterval(wait);
    s.Append(Fill(*image, 1, fill).SetEase(entry.fillEase));
    if (entry.holdAtFull > 0) s.AppendInterval(entry.holdAtFull);
    if (entry.pingPong) {
      // Emptying takes 0.7 of the fill time: 0.455 s for the default 0.65 s.
      s.Append(Fill(*image, 0, 0.7f * fill).SetEase(entry.fillEase));
    } else {
      const Ref<engine::ui::Image> ref(image);
      // Empties the image before the closing wait; otherwise it would stay full until the cycle
      // restarts.
      s.AppendCallback([ref] {
        if (ref) ref->SetFillAmount(0);
      });
    }
    if (entry.waitBetweenLoops > 0) s.AppendInterval(entry.waitBetweenLoops);
    s.SetLoops(-1, engine::tween::LoopType::Restart);
    entry.flareSequence = s;
  }
}

void UIPanelAnimator::StopFlareAnimations(bool resetFill) {
  for (UIFlareFillData& entry : flareFillAnimations) {
    entry.flareSequence.Kill();
    entry.flareSequence = {};
    if (resetFill)
      if (engine::ui::Image* image = entry.flareImage.Get()) image->SetFillAmount(0);
  }
}

void UIPanelAnimator::PreviewLoopAnimation(int index) {
  if (!GetGameObject().ActiveInHierarchy()) {
    engine::Log::Warning(
        "PreviewLoopAnimation: the panel must be active in the hierarchy to preview a loop.", this);
    return;
  }
  // Checked before the stop, so an index out of range leaves the running loops as they are. A
  // valid one stops all loops and starts that entry alone, without stagger, if it is enabled and
  // has a target.
  if (index < 0 || size_t(index) >= loopAnimations.size()) return;
  StopLoopAnimations(true);
  StartLoop(size_t(index), 0);
}

void UIPanelAnimator::RestartAllLoopAnimations() {
  if (GetGameObject().ActiveInHierarchy()) StartLoopAnimations();
}

void UIPanelAnimator::StopAllLoopAnimationsPreview() {
  StopLoopAnimations(true);
}

ENGINE_REGISTER_COMPONENT(UIPanelAnimator);
