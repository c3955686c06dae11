#pragma once
// Meal tuning.

#include <cstdint>

#include "platform/engine/Asset.h"
#include "platform/engine/Fields.h"

namespace Quillmere {

class FoodConfig final : public engine::Record<FoodConfig> {
 public:
  template <class V>
  void Fields(V& v) {
    v("cookSeconds", cookSeconds);
    v("cookedMealMultiplier", cookedMealMultiplier);
    v("autoEatRadius", autoEatRadius);
    v("eatSeconds", eatSeconds);
    v("meatPhysicsSeconds", meatPhysicsSeconds);
    v("cookSlots", cookSlots);
  }

  float cookSeconds = 0;           // stored only
  float cookedMealMultiplier = 0;  // meal multiplier of a cooked meal, used as max(1, value)
  float autoEatRadius = 0;         // stored only
  float eatSeconds = 1.5f;         // seconds a pup spends eating
  float meatPhysicsSeconds = 0;    // stored only
  int32_t cookSlots = 0;           // stored only
};

}  // namespace Quillmere
