/*
 * Keeps one process-wide table of 32 layer names, in which a name's position is its layer number
 * and its bit in a mask. Lookups, renames and masks all use that table, which is filled with the
 * defaults on first use.
 */
#include "platform/engine/Layers.h"

namespace engine {
namespace {
// The game's table. Ground, structures, fire, trees and water have fixed numbers that stored
// masks rely on (the house placement rules default to them).
void FillDefaults(std::array<std::string, 32>& t) {
  // Clears all slots first, so a reset also removes names given to slots that have no default.
  t.fill({});
  t[0] = "Default";
  t[1] = "TransparentFX";
  t[2] = "Ignore Raycast";
  t[4] = "Water FX";
  t[5] = "UI";
  t[8] = "Ground";
  t[9] = "Player";
  t[10] = "Animals";
  t[11] = "Carryable";
  t[12] = "Items";
  t[14] = "Structures";
  t[16] = "Fire";
  t[17] = "Tree";
  t[19] = "Water";
}
}  // namespace

std::array<std::string, 32>& Layers::Table() {
  static std::array<std::string, 32> table = [] {
    std::array<std::string, 32> t;
    FillDefaults(t);
    return t;
  }();
  return table;
}

// Unnamed slots hold empty strings, so without the first check an empty name would match one of
// them.
int Layers::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  const auto& t = Table();
  for (int i = 0; i < 32; ++i)
    if (t[size_t(i)] == name) return i;
  return -1;
}

const std::string& Layers::LayerToName(int layer) {
  static const std::string empty;
  return layer >= 0 && layer < 32 ? Table()[size_t(layer)] : empty;
}

void Layers::SetName(int layer, std::string name) {
  if (layer >= 0 && layer < 32) Table()[size_t(layer)] = std::move(name);
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) {
  LayerMask mask;
  for (auto n : names) {
    const int l = NameToLayer(n);
    if (l >= 0) mask.bits |= 1u << l;
  }
  return mask;
}

void Layers::ResetToDefaults() { FillDefaults(Table()); }

}  // namespace engine
