#pragma once
// Coin tuning. No code defaults on purpose: every value comes from editor data, so a fresh
// record pays nothing and starts the wallet empty.

#include <cstdint>

#include "platform/engine/Asset.h"
#include "platform/engine/Fields.h"

namespace Quillmere {

class EconomyConfig final : public engine::Record<EconomyConfig> {
 public:
  template <class V>
  void Fields(V& v) {
    v("startingCoins", startingCoins);
    v("coinsPerMeal", coinsPerMeal);
    v("perfectNightBonusPerDay", perfectNightBonusPerDay);
    v("cookedCoinMultiplier", cookedCoinMultiplier);
    v("coinCountUpSeconds", coinCountUpSeconds);
    v("morningDoubleByAd", morningDoubleByAd);
  }

  int64_t startingCoins = 0;  // wallet balance when nothing is stored (negative counts as 0)
  int32_t coinsPerMeal = 0;   // coins per pup meal (negative counts as 0)
  // Stored only.
  int32_t perfectNightBonusPerDay = 0;
  float cookedCoinMultiplier = 0;
  float coinCountUpSeconds = 0;
  bool morningDoubleByAd = false;
};

}  // namespace Quillmere
