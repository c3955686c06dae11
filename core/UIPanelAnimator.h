#pragma once
// The one animation component of every animated UI panel, in the HUD and in the menus.
//
//  - Intro: the panel fades in while its listed elements slide and grow into place one after
//    another; once it has finished the panel takes input and its idle loops and flare sweeps
//    start.
//  - Outro: the reverse; then the panel object is deactivated and the caller's callback runs.
//  - Idle loops (UILoopAnimationData) and flare sweeps (UIFlareFillData) repeat without end
//    while the panel is shown.
//
// Every intro, outro, loop and sweep is a tween sequence tied to the panel object's lifetime, on
// real time unless ignoreTimeScale is off. Either play may be called in any state: each first
// kills what runs, and killing never completes: an outro cut off by an intro leaves the panel
// active without its callback, an intro cut off by an outro never makes the panel interactable.
//
// Elements are laid out at scale 1: the intro ends each element at scale 1 whatever it had.

#include <functional>
#include <vector>

#include "core/UIFlareFillData.h"
#include "core/UILoopAnimationData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

class UIPanelAnimator final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    // Canvas Group
    v("canvasGroup", canvasGroup);
    // Animated Items
    v("animatedItems", animatedItems);
    // Animation Direction
    v("randomDirection", randomDirection);
    v("animateFromX", animateFromX);
    // Intro
    v("introDuration", introDuration);
    v("introDelayStep", introDelayStep);
    v("introMoveY", introMoveY);
    v("introMoveX", introMoveX);
    v("introEase", introEase);
    // Outro
    v("outroDuration", outroDuration);
    v("outroDelayStep", outroDelayStep);
    v("outroMoveY", outroMoveY);
    v("outroMoveX", outroMoveX);
    v("outroEase", outroEase);
    // ENERGETIC LOOP ANIMATIONS
    v("loopAnimations", loopAnimations);
    v("useAutomaticLoopStagger", useAutomaticLoopStagger);
    v("loopStagger", loopStagger);
    // FLARE / SHINY FILLED IMAGES
    v("flareFillAnimations", flareFillAnimations);
    v("useAutomaticFlareStagger", useAutomaticFlareStagger);
    v("flareStagger", flareStagger);
    // Loop Settings
    v("ignoreTimeScale", ignoreTimeScale);
  }
  template <class O>
  void Operations(O& o) {
    o("PlayIntro", [this] { PlayIntro(); });
    o("PlayOutro", [this] { PlayOutro(nullptr); });
    o("RestartAllLoopAnimations", [this] { RestartAllLoopAnimations(); });
    o("StopAllLoopAnimationsPreview", [this] { StopAllLoopAnimationsPreview(); });
  }

  void PlayIntro();
  // Hides the panel with its outro, deactivates it, then calls `onComplete` (may be empty).
  void PlayOutro(std::function<void()> onComplete);

  void StartLoopAnimations();
  void StopLoopAnimations(bool restoreState);
  void StartFlareAnimations();
  void StopFlareAnimations(bool resetFill);
  // Kills the running intro or outro without completing it, and every tween on the elements.
  void KillSequence();

  // Previews for buttons bound while the game runs; no caller in code.
  void PreviewLoopAnimation(int index);
  void RestartAllLoopAnimations();
  void StopAllLoopAnimationsPreview();

  bool IsPlaying() const { return sequence.IsActive(); }  // an intro or outro runs
  const std::vector<engine::Vec2>& OriginalPositions() const { return originalPositions; }

  engine::Ref<engine::ui::CanvasGroup> canvasGroup;  // empty: the one on this object, if any
  std::vector<engine::Ref<engine::ui::RectTransform>> animatedItems;  // entries may be empty
  bool randomDirection = true;   // each element comes from one of four directions
  bool animateFromX = false;     // without random direction: sideways instead of vertically
  float introDuration = 0.35f;   // seconds of the fade and of each element's tween
  float introDelayStep = 0.04f;  // seconds between consecutive elements' starts
  float introMoveY = -80;        // canvas units
  float introMoveX = -80;
  engine::tween::Ease introEase = engine::tween::Ease::OutBack;
  float outroDuration = 0.22f;
  float outroDelayStep = 0.02f;
  float outroMoveY = -40;
  float outroMoveX = -40;
  engine::tween::Ease outroEase = engine::tween::Ease::InBack;
  std::vector<UILoopAnimationData> loopAnimations;
  bool useAutomaticLoopStagger = true;  // entry i waits loopStagger * i more
  float loopStagger = 0.22f;
  std::vector<UIFlareFillData> flareFillAnimations;
  bool useAutomaticFlareStagger = true;  // entry i waits flareStagger * i more
  float flareStagger = 0.22f;
  bool ignoreTimeScale = true;  // false: every sequence of the panel follows scaled time

 private:
  void Awake() override;
  void OnDisable() override;
  void Prepare();
  engine::tween::Sequence NewSequence() const;
  engine::Vec2 Offset(float moveX, float moveY) const;
  void StartLoop(size_t index, float extraStagger);
  void OnIntroComplete();
  void OnOutroComplete(const std::function<void()>& onComplete);

  bool prepared = false;
  std::vector<engine::Vec2> originalPositions;  // same indices as animatedItems
  engine::tween::Sequence sequence;             // the running intro or outro
};
