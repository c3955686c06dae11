#pragma once
// The wind sway a vegetation shader gives trees, done on the primitives' matrices: each vertex
// moves along the wind by an amount that grows with its height above the object's origin (the
// base stays still, the top sways most), on a wave that differs from tree to tree. It reads the
// wind the game publishes as global shader vectors:
//   "_QuillmereWind"    = (strength, speed, variation, 1)
//   "_QuillmereWindDir" = (sin direction, tree height, cos direction, 0)
// Objects on the Tree layer sway; no wind (strength 0) leaves every matrix as it is.

#include "platform/math/Types.h"

namespace engine {
class World;
}

namespace engine::render {

class VegetationSway {
 public:
  void Begin(const World& world);  // this frame's wind and time
  bool Sways(int layer) const { return active && layer == kTreeLayer; }
  // Bends `model` (unit primitive to world) for an object whose origin is at `base`.
  void Apply(Mat4& model, const Vec3& base) const;

  static constexpr int kTreeLayer = 17;
  static constexpr float kSwayMetres = 0.35f;  // top displacement at strength 1

 private:
  bool active = false;
  float strength = 0, speed = 0, variation = 0;
  Vec3 direction{0.0f};
  float height = 12;
  float time = 0;
};

}  // namespace engine::render
