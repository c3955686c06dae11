#pragma once
// Publishes the wind for the vegetation shaders as two global shader vectors:
//   "_QuillmereWind"    = (strength, speed, variation, 1)
//   "_QuillmereWindDir" = (sin direction, tree height, cos direction, 0)
// while it is enabled; disabling it stills the wind (the direction stays as it was).

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/math/Types.h"

namespace Quillmere::Vegetation {

class VegetationWind final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("strength", strength);
    v("speed", speed);
    v("variation", variation);
    v("directionDegrees", directionDegrees);
    v("treeHeight", treeHeight);
  }

  static int WindId();     // "_QuillmereWind", resolved once
  static int WindDirId();  // "_QuillmereWindDir", resolved once

  float strength = 1;           // 0..3: multiplies every vegetation material's wind force
  float speed = 1;              // 0..3: multiplies every vegetation material's wind speed
  float variation = 0.35f;      // 0 one smooth wave .. 1 uneven, gusty sway
  float directionDegrees = 53;  // about the up axis; 0 blows towards +Z
  float treeHeight = 12;        // metres over which trunks and canopies bend (at least 1)

 private:
  void OnEnable() override;
  void Update() override;  // an edited value is published on the next frame
  void OnDisable() override;

  void Apply();
  engine::Vec4 Published() const;  // the wind vector these values make

  engine::Vec4 appliedWind{0.0f};
  engine::Vec4 appliedDirection{0.0f};
};

}  // namespace Quillmere::Vegetation
