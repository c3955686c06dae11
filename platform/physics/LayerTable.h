#pragma once
// Names of the 32 physics layers. Layer 0 is "Default"; the others are named by data.

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/math/Types.h"

namespace engine {

class LayerTable {
 public:
  static constexpr int kLayerCount = 32;

  LayerTable();

  // An empty name leaves the layer unnamed. Out-of-range layers are ignored.
  void SetName(int layer, std::string_view name);
  void Clear();  // every layer unnamed except 0 "Default"

  int NameToLayer(std::string_view name) const;   // -1 when no layer has that name
  std::string_view LayerToName(int layer) const;  // "" for an unnamed or out-of-range layer
  // The named layers; a name no layer has adds nothing.
  LayerMask GetMask(std::initializer_list<std::string_view> names) const;

 private:
  std::array<std::string, kLayerCount> names;
};

}  // namespace engine
