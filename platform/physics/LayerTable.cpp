/*
 * Keeps one name per layer in a fixed array indexed by layer number, and finds a layer by
 * searching it from 0 up.
 */
#include "platform/physics/LayerTable.h"

namespace engine {

LayerTable::LayerTable() {
  Clear();
}

void LayerTable::SetName(int layer, std::string_view name) {
  if (layer < 0 || layer >= kLayerCount) return;
  names[layer] = name;
}

void LayerTable::Clear() {
  for (auto& name : names) name.clear();
  names[0] = "Default";
}

int LayerTable::NameToLayer(std::string_view name) const {
  // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  // The lowest layer wins when data names two the same.
  for (int layer = 0; layer < kLayerCount; ++layer) {
    if (names[layer] == name) return layer;
  }
  return -1;
}

std::string_view LayerTable::LayerToName(int layer) const {
  if (layer < 0 || layer >= kLayerCount) return {};
  return names[layer];
}

LayerMask LayerTable::GetMask(std::initializer_list<std::string_view> layerNames) const {
  LayerMask mask;
  for (std::string_view name : layerNames) {
    const int layer = NameToLayer(name);
    // A missing name gives -1, which must not be used as a shift. Layer 3 adds the bit 8.
    if (layer >= 0) mask.bits |= uint32_t{1} << layer;
  }
  return mask;
}

}  // namespace engine
