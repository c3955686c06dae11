#pragma once
// Day clock, lighting looks and the sleep fade. Phase lengths are seconds of scaled time; the
// sleep fade runs on real time.

#include <cstdint>

#include "core/PhaseLook.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Fields.h"
#include "platform/scenefx/Light.h"

namespace Quillmere {

class DayCycleConfig final : public engine::Record<DayCycleConfig> {
 public:
  template <class V>
  void Fields(V& v) {
    v("morningSec", morningSec);
    v("afternoonSec", afternoonSec);
    v("eveningSec", eveningSec);
    v("nightSec", nightSec);
    v("nightPanelLead", nightPanelLead);
    v("summarySeconds", summarySeconds);
    v("timingVersion", timingVersion);
    v("sleepButtonRadius", sleepButtonRadius);
    v("sunColor", sunColor);
    v("sunIntensity", sunIntensity);
    v("sunEuler", sunEuler);
    v("ambientSky", ambientSky);
    v("ambientEquator", ambientEquator);
    v("ambientGround", ambientGround);
    v("fogColor", fogColor);
    v("fogStart", fogStart);
    v("fogEnd", fogEnd);
    v("sunAzimuth", sunAzimuth);
    v("morning", morning);
    v("afternoon", afternoon);
    v("evening", evening);
    v("night", night);
    v("distanceFog", distanceFog);
    v("smoothTransitions", smoothTransitions);
    v("eveningHold", eveningHold);
    v("sunShadows", sunShadows);
    v("morningShadowStrength", morningShadowStrength);
    v("afternoonShadowStrength", afternoonShadowStrength);
    v("eveningShadowStrength", eveningShadowStrength);
    v("nightShadowStrength", nightShadowStrength);
    v("fadeOutSeconds", fadeOutSeconds);
    v("blackMinSeconds", blackMinSeconds);
    v("fadeInSeconds", fadeInSeconds);
    v("activationsPerFrame", activationsPerFrame);
  }

  // Length of morning, afternoon and evening together, each counted as at least 0; the night
  // is not part of the day.
  float DayLength() const;

  float morningSec = 120;
  float afternoonSec = 105;
  float eveningSec = 75;
  // Stored only, up to fogColor: editor data carries a timing and a single fixed look that
  // nothing reads any more.
  float nightSec = 60;
  float nightPanelLead = 10;
  float summarySeconds = 7;
  int32_t timingVersion = 2;
  float sleepButtonRadius = 8;
  engine::Color sunColor{1, 1, 1, 1};
  float sunIntensity = 1.15f;
  engine::Vec3 sunEuler{42, -35, 0};
  engine::Color ambientSky{1, 1, 1, 1};
  engine::Color ambientEquator{0.5f, 0.5f, 0.5f, 1};
  engine::Color ambientGround{0.5f, 0.5f, 0.5f, 1};
  engine::Color fogColor{0.5f, 0.5f, 0.5f, 1};

  float fogStart = 60;     // linear fog start distance in metres
  float fogEnd = 180;      // applied as at least fogStart + 1
  float sunAzimuth = -35;  // yaw of the sun in degrees
  PhaseLook morning;
  PhaseLook afternoon;
  PhaseLook evening;
  PhaseLook night;
  bool distanceFog = false;
  bool smoothTransitions = true;  // ease the blends between looks instead of linear changes
  float eveningHold = 0.5f;       // part of the evening that keeps the evening look, 0..0.95
  engine::LightShadows sunShadows = engine::LightShadows::Soft;
  float morningShadowStrength = 0.6f;
  float afternoonShadowStrength = 0.65f;
  float eveningShadowStrength = 0.55f;
  float nightShadowStrength = 0.35f;
  float fadeOutSeconds = 1;      // fade to black when the family goes to sleep
  float blackMinSeconds = 1.2f;  // least time the screen stays black
  float fadeInSeconds = 1;
  int32_t activationsPerFrame = 8;  // stored only
};

}  // namespace Quillmere
