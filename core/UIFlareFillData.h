#pragma once
// One shiny sweep of a panel: a filled image that fills from empty to full, holds, empties and
// waits, without end, while the panel is shown.

#include "platform/engine/Fields.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"

struct UIFlareFillData {
  template <class V>
  void Fields(V& v) {
    v("enabled", enabled);
    v("flareImage", flareImage);
    v("startDelay", startDelay);
    v("fillDuration", fillDuration);
    v("holdAtFull", holdAtFull);
    v("waitBetweenLoops", waitBetweenLoops);
    v("pingPong", pingPong);
    v("fillEase", fillEase);
  }

  bool enabled = true;
  engine::Ref<engine::ui::Image> flareImage;  // of the filled type
  float startDelay = 0;                       // seconds at the start of every cycle, at least 0
  float fillDuration = 0.65f;                 // seconds to fill, at least 0.05
  float holdAtFull = 0.04f;                   // seconds held full, at least 0
  float waitBetweenLoops = 1.1f;              // seconds at the end of every cycle, at least 0
  bool pingPong = false;                      // empty with a tween instead of at once
  engine::tween::Ease fillEase = engine::tween::Ease::InOutSine;

  engine::tween::Tween flareSequence;  // run-time state
};
