#pragma once
// The lighting of the day: the scene's sun, ambient light, fog and sky for a moment of the day,
// blended from the four looks of DayCycleConfig. Across each phase the light moves from that
// phase's look towards the next one; the evening keeps its own look for its first `eveningHold`
// part and reaches the night look at its end.
//
// It works on the scene's global lighting. The shared sky material is never changed: PrepareSky
// puts a copy in the scene and only the copy is tinted; RestoreSky puts the scene's own back.

#include <memory>

#include "core/DayCycleConfig.h"
#include "core/PhaseLook.h"
#include "platform/engine/Object.h"
#include "platform/scenefx/Light.h"
#include "platform/scenefx/Material.h"
#include "platform/scenefx/RenderSettings.h"

namespace Quillmere::Recovered {

class DayCycleLighting {
 public:
  // The two looks a moment of the day lies between, with their shadow strengths.
  struct Blend {
    const PhaseLook* from = nullptr;
    const PhaseLook* to = nullptr;
    float fromShadowStrength = 0;
    float toShadowStrength = 0;
    float progress = 0;  // how far from `from` towards `to`, before easing
  };
  static Blend BlendAt(const DayCycleConfig& config, float dayTime);
  // Seconds from the morning to the end of the afternoon, where the evening begins.
  static float EndOfAfternoon(const DayCycleConfig& config);
  // Progress clamped to 0..1, eased in and out when the config smooths its transitions.
  static float Ease(const DayCycleConfig& config, float progress);
  // Every one of the 27 values moved by t, clamped to 0..1.
  static PhaseLook Lerp(const PhaseLook& a, const PhaseLook& b, float t);
  static bool SameLook(const PhaseLook& a, const PhaseLook& b);  // all 27 values equal
  // The strength of the first configured look (night, morning, evening) equal to `look` in every
  // value; the afternoon's when none is.
  static float ShadowStrengthOf(const DayCycleConfig& config, const PhaseLook& look);

  // Remembers the scene's sky material and, when there is one, makes the scene show a copy of
  // it named "<name> (Day Night Runtime)".
  void PrepareSky(engine::RenderEnvironment& environment);
  // Puts the scene's own sky back if the copy still shows, and destroys the copy. A missing
  // environment (its world going away) only destroys the copy.
  void RestoreSky(engine::RenderEnvironment* environment);
  const engine::Material* OriginalSky() const { return originalSky.Get(); }
  const engine::Material* SkyCopy() const { return skyCopy.get(); }

  // Sun (when there is one), ambient light, fog and the sky copy for `look`.
  void Apply(const DayCycleConfig& config, const PhaseLook& look, float shadowStrength,
             engine::Light* sun, engine::RenderEnvironment& environment);

 private:
  engine::Ref<engine::Material> originalSky;
  std::unique_ptr<engine::Material> skyCopy;
  // The copy's "_Exposure" and "_Tint" entries, found once; -1 when its shader lacks one.
  int exposureIndex = -1;
  int tintIndex = -1;
};

}  // namespace Quillmere::Recovered
