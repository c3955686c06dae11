#pragma once
// The houses of one house type: the ready-made house objects under the pool object, in pool
// order. How many there are is the type's stock in the shop.

#include <cstdint>
#include <vector>

#include "core/HouseData.h"
#include "economy/HouseInstance.h"
#include "economy/HouseState.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Object.h"

namespace Quillmere::Recovered {

class HousePool final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("data", data);
    v("houses", houses);
    v("prepared", prepared);
  }

  // Idempotent. An empty list becomes every house among the pool's descendants, inactive ones
  // included, in hierarchy order; each house is bound to its index and the pool's type.
  void Prepare();

  const HouseData* Data() const { return data.Get(); }
  const std::vector<engine::Ref<HouseInstance>>& Houses();  // prepares first
  HouseInstance* First(HouseState state);  // in pool order, destroyed houses skipped
  int32_t Count(HouseState state);
  HouseInstance* Get(int32_t index);  // none for an index outside the list

  engine::AssetRef<HouseData> data;
  std::vector<engine::Ref<HouseInstance>> houses;

 private:
  bool prepared = false;
};

}  // namespace Quillmere::Recovered
