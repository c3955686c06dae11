/*
 * Fills the list of houses once, on first use, and answers lookups by state or index from it. The
 * queries all go through Houses(), which runs Prepare() first, so callers need no set-up call.
 */
#include "economy/HousePool.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(Quillmere::Recovered::HousePool);

namespace Quillmere::Recovered {

void HousePool::Prepare() {
  if (prepared) return;
  prepared = true;
  // A list filled in beforehand is kept, and its own order then sets the indices.
  if (houses.empty()) {
    std::vector<HouseInstance*> found;
    GetGameObject().GetComponentsInChildren(found, true);
    for (HouseInstance* house : found) houses.emplace_back(house);
  }
  // An empty slot still uses up its number: with the middle one of three gone, the others bind as
  // 0 and 2.
  for (size_t i = 0; i < houses.size(); ++i)
    if (HouseInstance* house = houses[i].Get()) house->Bind(this, int32_t(i), data);
}

const std::vector<engine::Ref<HouseInstance>>& HousePool::Houses() {
  Prepare();
  return houses;
}

HouseInstance* HousePool::First(HouseState state) {
  for (const auto& ref : Houses())
    if (HouseInstance* house = ref.Get(); house && house->State() == state) return house;
  return nullptr;
}

int32_t HousePool::Count(HouseState state) {
  int32_t n = 0;
  for (const auto& ref : Houses())
    if (const HouseInstance* house = ref.Get(); house && house->State() == state) ++n;
  return n;
}

HouseInstance* HousePool::Get(int32_t index) {
  const auto& list = Houses();
  if (index < 0 || size_t(index) >= list.size()) return nullptr;
  return list[size_t(index)].Get();
}

}  // namespace Quillmere::Recovered
