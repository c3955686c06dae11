/*
 * Finds a shop house by id with a linear search, so the earliest of duplicate ids wins.
 */
#include "core/HouseConfig.h"

namespace Quillmere {

const HouseData* HouseConfig::Find(std::string_view id) const {
  if (id.empty()) return nullptr;
  for (const auto& house : houses)
    if (house && house->id == id) return house.Get();
  return nullptr;
}

}  // namespace Quillmere

ENGINE_REGISTER_ASSET(Quillmere::HouseConfig);
