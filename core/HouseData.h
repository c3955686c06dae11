#pragma once
// One buyable house type, a record of its own so the shop list, the house pools, the shop cards
// and the tutorial's free house can all name it.

#include <cstdint>
#include <string>

#include "platform/engine/Asset.h"
#include "platform/engine/Fields.h"

namespace Quillmere {

class HouseData final : public engine::Record<HouseData> {
 public:
  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("displayName", displayName);
    v("price", price);
    v("capacity", capacity);
    v("poolName", poolName);
    v("footprint", footprint);
    v("keepsPupsWarm", keepsPupsWarm);
    v("cardColor", cardColor);
  }

  std::string id = "Hut";  // written into saves: must not change once saves exist
  std::string displayName = "Hut";
  int32_t price = 50;                      // coins
  int32_t capacity = 8;                    // pup sleep slots
  std::string poolName = "HousePool_Hut";  // stored only
  engine::Vec2 footprint{3, 3};  // wall size (width x, depth y) when colliders cannot be measured
  bool keepsPupsWarm = true;     // sleepers stay warm even when the campfire is low
  engine::Color cardColor{0.55f, 0.38f, 0.22f, 1};  // shop-card preview tint
};

}  // namespace Quillmere
