/*
 * Turns a moment of the day into a lighting look and writes that look to the scene. The static
 * half is plain arithmetic: BlendAt picks two neighbouring looks and a raw progress, Ease shapes
 * that progress and Lerp mixes the looks with it. The other half holds the sky copy: Apply reaches
 * the sky only through that copy, so PrepareSky has to run first, and after RestoreSky the sky is
 * left alone again.
 */
#include "family/DayCycleLighting.h"

#include <algorithm>

#include "platform/engine/Transform.h"
#include "platform/math/MathUtil.h"

namespace Quillmere::Recovered {

namespace {
constexpr const char* kExposure = "_Exposure";
constexpr const char* kTint = "_Tint";
// Keeps 1 - hold at 0.05 or more, so the division at the end of BlendAt never meets zero.
constexpr float kMaxEveningHold = 0.95f;
}  // namespace

// A negative length counts as zero, so it skips its phase instead of pulling the evening forward.
float DayCycleLighting::EndOfAfternoon(const DayCycleConfig& config) {
  return std::max(0.0f, config.morningSec) + std::max(0.0f, config.afternoonSec);
}

DayCycleLighting::Blend DayCycleLighting::BlendAt(const DayCycleConfig& config, float dayTime) {
  const float morning = std::max(0.0f, config.morningSec);
  const float afternoon = config.afternoonSec;
  const float eveningStart = EndOfAfternoon(config);
  if (dayTime < morning && morning > 0)
    return {&config.morning, &config.afternoon, config.morningShadowStrength,
            config.afternoonShadowStrength, dayTime / morning};
  if (dayTime < eveningStart && afternoon > 0)
    return {&config.afternoon, &config.evening, config.afternoonShadowStrength,
            config.eveningShadowStrength, (dayTime - morning) / afternoon};
  // The evening holds its own look for its first part, then blends into the night by its end.
  const float hold = std::clamp(config.eveningHold, 0.0f, kMaxEveningHold);
  // An evening without length counts as finished, which gives the full night look.
  const float evening = config.eveningSec > 0 ? (dayTime - eveningStart) / config.eveningSec : 1.0f;
  return {&config.evening, &config.night, config.eveningShadowStrength, config.nightShadowStrength,
          engine::math::Clamp01((evening - hold) / (1 - hold))};
}

float DayCycleLighting::Ease(const DayCycleConfig& config, float progress) {
  const float t = engine::math::Clamp01(progress);
  // The smooth curve is flat at both ends: 0.25 becomes 0.156, 0.5 stays 0.5.
  return config.smoothTransitions ? t * t * (3 - 2 * t) : t;
}

PhaseLook DayCycleLighting::Lerp(const PhaseLook& a, const PhaseLook& b, float t) {
  using engine::Color;
  // Clamped once here, because the unclamped helpers below would run past either look.
  t = engine::math::Clamp01(t);
  PhaseLook out;
  out.sunColor = Color::Lerp(a.sunColor, b.sunColor, t);
  out.sunIntensity = engine::math::LerpUnclamped(a.sunIntensity, b.sunIntensity, t);
  out.sunElevation = engine::math::LerpUnclamped(a.sunElevation, b.sunElevation, t);
  out.ambientSky = Color::Lerp(a.ambientSky, b.ambientSky, t);
  out.ambientEquator = Color::Lerp(a.ambientEquator, b.ambientEquator, t);
  out.ambientGround = Color::Lerp(a.ambientGround, b.ambientGround, t);
  out.fogColor = Color::Lerp(a.fogColor, b.fogColor, t);
  out.skyExposure = engine::math::LerpUnclamped(a.skyExposure, b.skyExposure, t);
  out.skyTint = Color::Lerp(a.skyTint, b.skyTint, t);
  return out;
}

bool DayCycleLighting::SameLook(const PhaseLook& a, const PhaseLook& b) {
  // Exact comparison without tolerance: a look that is off by one rounding step counts as
  // different.
  return a.sunColor == b.sunColor && a.sunIntensity == b.sunIntensity &&
         a.sunElevation == b.sunElevation && a.ambientSky == b.ambientSky &&
         a.ambientEquator == b.ambientEquator && a.ambientGround == b.ambientGround &&
         a.fogColor == b.fogColor && a.skyExposure == b.skyExposure && a.skyTint == b.skyTint;
}

float DayCycleLighting::ShadowStrengthOf(const DayCycleConfig& config, const PhaseLook& look) {
  // The order decides ties: if night and morning share one look, the night's strength is returned.
  if (SameLook(look, config.night)) return config.nightShadowStrength;
  if (SameLook(look, config.morning)) return config.morningShadowStrength;
  if (SameLook(look, config.evening)) return config.eveningShadowStrength;
  return config.afternoonShadowStrength;
}

void DayCycleLighting::PrepareSky(engine::RenderEnvironment& environment) {
  // Whatever the scene shows now is taken as the original, so a second call needs a RestoreSky
  // before it.
  originalSky = environment.skybox;
  const engine::Material* original = originalSky.Get();
  if (!original) return;
  skyCopy = original->Clone();
  skyCopy->SetName(original->Name() + " (Day Night Runtime)");
  // The searches below keep the first match and run only while an index is negative, so old
  // indices must go first.
  exposureIndex = tintIndex = -1;
  for (size_t i = 0; i < skyCopy->floats.size(); ++i)
    if (exposureIndex < 0 && skyCopy->floats[i].name == kExposure) exposureIndex = int(i);
  for (size_t i = 0; i < skyCopy->colors.size(); ++i)
    if (tintIndex < 0 && skyCopy->colors[i].name == kTint) tintIndex = int(i);
  environment.skybox = skyCopy.get();
}

void DayCycleLighting::RestoreSky(engine::RenderEnvironment* environment) {
  if (!skyCopy) return;
  // A sky that someone else has set meanwhile stays. The check needs the copy's address, so it
  // comes before the copy is destroyed.
  if (environment && environment->skybox.Get() == skyCopy.get()) environment->skybox = originalSky;
  skyCopy.reset();
  exposureIndex = tintIndex = -1;
}

void DayCycleLighting::Apply(const DayCycleConfig& config, const PhaseLook& look,
                             float shadowStrength, engine::Light* sun,
                             engine::RenderEnvironment& environment) {
  // Without a sun only this block is skipped. An elevation of 30 gives a pitch of 60 degrees.
  if (sun) {
    sun->color = look.sunColor;
    sun->intensity = std::max(0.0f, look.sunIntensity);
    // Elevation counts from straight overhead, so the light's pitch is its complement.
    sun->GetTransform().SetRotation(
        engine::math::Euler(90 - look.sunElevation, config.sunAzimuth, 0));
    sun->shadows = config.sunShadows;
    sun->shadowStrength = engine::math::Clamp01(shadowStrength);
  }
  environment.ambientSkyColor = look.ambientSky;
  environment.ambientEquatorColor = look.ambientEquator;
  environment.ambientGroundColor = look.ambientGround;
  environment.fog = config.distanceFog;
  environment.fogColor = look.fogColor;
  environment.fogStartDistance = config.fogStart;
  // The fog always spans at least one unit: start 50 with end 20 gives an end of 51.
  environment.fogEndDistance = std::max(config.fogEnd, config.fogStart + 1);
  if (skyCopy) {
    // The indices were found on this copy, which nobody else resizes; the bounds stay checked.
    if (exposureIndex >= 0 && size_t(exposureIndex) < skyCopy->floats.size())
      skyCopy->floats[size_t(exposureIndex)].value = std::max(0.0f, look.skyExposure);
    if (tintIndex >= 0 && size_t(tintIndex) < skyCopy->colors.size())
      skyCopy->colors[size_t(tintIndex)].value = look.skyTint;
  }
}

}  // namespace Quillmere::Recovered
