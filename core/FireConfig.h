#pragma once
// Campfire tuning. Levels are in fire-level units (0..maxLevel), times in seconds of scaled time.

#include <cstdint>

#include "platform/engine/Asset.h"
#include "platform/engine/Fields.h"

namespace Quillmere {

class FireConfig final : public engine::Record<FireConfig> {
 public:
  template <class V>
  void Fields(V& v) {
    v("maxLevel", maxLevel);
    v("startLevel", startLevel);
    v("decayPerSecDay", decayPerSecDay);
    v("decayPerSecEvening", decayPerSecEvening);
    v("nightCost", nightCost);
    v("levelPerPiece", levelPerPiece);
    v("minWarmLevel", minWarmLevel);
    v("minCookLevel", minCookLevel);
    v("radiusMin", radiusMin);
    v("radiusMax", radiusMax);
    v("coinsPerPiece", coinsPerPiece);
    v("flareLightMultiplier", flareLightMultiplier);
    v("flareDuration", flareDuration);
    v("bigFlareLightMultiplier", bigFlareLightMultiplier);
    v("bigFlarePieces", bigFlarePieces);
    v("bigFlareWindow", bigFlareWindow);
    v("flameEmission", flameEmission);
    v("flameStartSize", flameStartSize);
    v("lightRange", lightRange);
    v("lightIntensity", lightIntensity);
    v("logPileMediumAt", logPileMediumAt);
    v("logPileLargeAt", logPileLargeAt);
    v("warmFlameColor", warmFlameColor);
    v("coldFlameColor", coldFlameColor);
    v("crackleVolume", crackleVolume);
    v("cracklePitch", cracklePitch);
    v("crackleSmoothSeconds", crackleSmoothSeconds);
  }

  float maxLevel = 100;              // top of the fire level; 0 or less turns the campfire off
  float startLevel = 30;             // level at scene start, clamped to 0..maxLevel
  float decayPerSecDay = 0.2f;       // level lost per second (negative counts as 0)
  float decayPerSecEvening = 0.35f;  // stored only
  float nightCost = 25;              // stored only
  float levelPerPiece = 8;           // level gained per burned wood piece (negative counts as 0)
  float minWarmLevel = 25;           // at or above it the fire keeps the family warm
  float minCookLevel = 10;           // stored only
  float radiusMin = 2;               // stored only
  float radiusMax = 10;              // stored only
  int32_t coinsPerPiece = 2;         // coins per burned wood piece (negative counts as 0)
  // Stored only from here on: the fire's look and sound.
  float flareLightMultiplier = 2.5f;
  float flareDuration = 0.4f;
  float bigFlareLightMultiplier = 4;
  int32_t bigFlarePieces = 3;
  float bigFlareWindow = 2;
  engine::FloatRange flameEmission{10, 80};
  engine::FloatRange flameStartSize{0.4f, 1.4f};
  engine::FloatRange lightRange{4, 16};
  engine::FloatRange lightIntensity{1, 3};
  float logPileMediumAt = 33;
  float logPileLargeAt = 66;
  engine::Color warmFlameColor{1, 0.62f, 0.2f, 1};
  engine::Color coldFlameColor{0.55f, 0.6f, 1, 1};
  engine::FloatRange crackleVolume{0.2f, 0.9f};
  engine::FloatRange cracklePitch{0.95f, 1.05f};
  float crackleSmoothSeconds = 0.3f;
};

}  // namespace Quillmere
