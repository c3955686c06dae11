#pragma once
// One idle animation of a panel element, edited per panel: which element, which kind, and the
// timing of one cycle. The cycle repeats without end while the panel is shown; its start wait
// (stagger included) comes before every cycle, not only the first.

#include "core/UILoopAnimationType.h"
#include "platform/engine/Fields.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"

struct UILoopAnimationData {
  template <class V>
  void Fields(V& v) {
    v("enabled", enabled);
    v("target", target);
    v("animationType", animationType);
    v("startDelay", startDelay);
    v("duration", duration);
    v("waitBetweenLoops", waitBetweenLoops);
    v("scaleAmount", scaleAmount);
    v("moveDistance", moveDistance);
    v("rotationAngle", rotationAngle);
    v("ease", ease);
  }

  bool enabled = true;
  engine::Ref<engine::ui::RectTransform> target;
  UILoopAnimationType animationType = UILoopAnimationType::Heartbeat;
  float startDelay = 0.12f;        // seconds at the start of every cycle, at least 0
  float duration = 0.76f;          // seconds of the animated part of a cycle, at least 0.05
  float waitBetweenLoops = 0.72f;  // seconds at the end of every cycle, at least 0
  float scaleAmount = 0.095f;      // relative growth of the scale kinds (0.01 .. 0.3)
  float moveDistance = 8;          // canvas units of the move kinds
  float rotationAngle = 4;         // degrees of the rotating kinds
  engine::tween::Ease ease = engine::tween::Ease::InOutSine;  // Pulse, FloatY and FloatX only

  // Run-time state, not editor data.
  engine::tween::Tween loopSequence;
  engine::Vec2 basePosition{0.0f};  // anchored position when the loop started
  engine::Vec3 baseScale{1.0f};
  engine::Vec3 baseRotation{0.0f};  // local Euler degrees
  bool stateCached = false;         // the three base values are valid
};
