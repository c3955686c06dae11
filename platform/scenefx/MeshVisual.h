#pragma once
// What the renderer draws for an object: a primitive shape with a colour, sized and offset in the
// object's local space. Models are hierarchies of these (a wolf's bones each carry one).

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"

namespace engine {

enum class PrimitiveShape { Box, Sphere, Capsule, Cylinder, Cone, Plane };

class MeshVisual final : public Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("shape", shape);
    v("color", color);
    v("size", size);
    v("offset", offset);
    v("rotation", rotation);
    v("blobShadow", blobShadow);
  }
  PrimitiveShape shape = PrimitiveShape::Box;
  Color color{0.8f, 0.8f, 0.8f, 1};
  Vec3 size{1.0f};      // local extents of the primitive (a unit primitive scaled by this)
  Vec3 offset{0.0f};    // local position of the primitive's centre
  Vec3 rotation{0.0f};  // local Euler degrees of the primitive
  bool blobShadow = false;  // a soft dark disc on the ground under it
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::PrimitiveShape, {"Box", 0}, {"Sphere", 1}, {"Capsule", 2}, {"Cylinder", 3},
                  {"Cone", 4}, {"Plane", 5});
