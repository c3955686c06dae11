#pragma once
// One lighting look of the day (morning, afternoon, evening or night), nested in DayCycleConfig.
// Every value comes from editor data, so a fresh look is all zeros (colours included, alpha too).
// The lighting blends two looks by interpolating all 27 floats together, in declaration order.

#include "platform/engine/Fields.h"

namespace Quillmere {

struct PhaseLook {
  template <class V>
  void Fields(V& v) {
    v("sunColor", sunColor);
    v("sunIntensity", sunIntensity);
    v("sunElevation", sunElevation);
    v("ambientSky", ambientSky);
    v("ambientEquator", ambientEquator);
    v("ambientGround", ambientGround);
    v("fogColor", fogColor);
    v("skyExposure", skyExposure);
    v("skyTint", skyTint);
  }

  engine::Color sunColor{0, 0, 0, 0};
  float sunIntensity = 0;  // negative is applied as 0
  float sunElevation = 0;  // degrees from straight overhead: 0 = noon, 90 = on the horizon
  engine::Color ambientSky{0, 0, 0, 0};
  engine::Color ambientEquator{0, 0, 0, 0};
  engine::Color ambientGround{0, 0, 0, 0};
  engine::Color fogColor{0, 0, 0, 0};
  float skyExposure = 0;  // negative is applied as 0
  engine::Color skyTint{0, 0, 0, 0};
};

// The blend relies on the look being exactly its 27 floats, with no padding between them.
static_assert(sizeof(PhaseLook) == 27 * sizeof(float));

}  // namespace Quillmere
