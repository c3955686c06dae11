#pragma once
// Which pairs of layers collide with each other. Symmetric; every pair collides by default.
// Queries ignore it: they take their own mask.

#include <array>
#include <cstdint>

namespace engine {

class LayerCollisionMatrix {
 public:
  LayerCollisionMatrix() { rows.fill(~uint32_t{0}); }

  void Set(int layerA, int layerB, bool collide) {
    if (!InRange(layerA) || !InRange(layerB)) return;
    SetBit(layerA, layerB, collide);
    SetBit(layerB, layerA, collide);
  }
  bool Collides(int layerA, int layerB) const {
    return InRange(layerA) && InRange(layerB) && (rows[layerA] >> layerB) & 1u;
  }
  uint32_t Row(int layer) const { return InRange(layer) ? rows[layer] : 0; }  // as a layer mask

 private:
  static bool InRange(int layer) { return layer >= 0 && layer < 32; }
  void SetBit(int row, int column, bool on) {
    const uint32_t bit = uint32_t{1} << column;
    rows[row] = on ? rows[row] | bit : rows[row] & ~bit;
  }

  std::array<uint32_t, 32> rows;
};

}  // namespace engine
