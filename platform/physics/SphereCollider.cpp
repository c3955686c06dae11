/*
 * Stores a sphere's centre or radius before reporting the change, so DescribeShape already returns
 * the new value.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/engine/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(engine::SphereCollider);

namespace engine {

void SphereCollider::SetCenter(const Vec3& value) {
  center = value;
  ShapeChanged();
}

void SphereCollider::SetRadius(float value) {
  radius = value;
  ShapeChanged();
}

}  // namespace engine
