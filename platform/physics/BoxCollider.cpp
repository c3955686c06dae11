/*
 * Both setters store the new value before calling ShapeChanged(), so DescribeShape() already
 * returns the new box by then.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/engine/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(engine::BoxCollider);

namespace engine {

void BoxCollider::SetCenter(const Vec3& value) {
  center = value;
  ShapeChanged();
}

void BoxCollider::SetSize(const Vec3& value) {
  size = value;
  ShapeChanged();
}

}  // namespace engine
