#pragma once
// Family size tuning.

#include <cstdint>

#include "platform/engine/Asset.h"
#include "platform/engine/Fields.h"

namespace Quillmere {

class GameConfig final : public engine::Record<GameConfig> {
 public:
  template <class V>
  void Fields(V& v) {
    v("startPups", startPups);
    v("visiblePupCap", visiblePupCap);
    v("maxTotalPups", maxTotalPups);
    v("maxStrikes", maxStrikes);
    v("reviveRemovesStrikes", reviveRemovesStrikes);
    v("revivesPerNight", revivesPerNight);
  }

  int32_t startPups = 3;       // pups activated when the family first initialises
  int32_t visiblePupCap = 64;  // most pups shown at once, whatever the family size
  int64_t maxTotalPups = 0;    // cap on the family size; 0 or less = no cap
  // Stored only: editor data carries them, nothing reads them.
  int32_t maxStrikes = 0;
  int32_t reviveRemovesStrikes = 0;
  int32_t revivesPerNight = 0;
};

}  // namespace Quillmere
