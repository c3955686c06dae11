/*
 * Each setter stores its value first and calls ShapeChanged after it, because the new collision
 * shape is described from the stored fields.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include "platform/engine/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(engine::CapsuleCollider);

namespace engine {

void CapsuleCollider::SetCenter(const Vec3& value) {
  center = value;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float value) {
  radius = value;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
  height = value;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  // An axis of 5 is stored as 2, and -1 as 0.
  direction = std::clamp(axis, 0, 2);
  ShapeChanged();
}

}  // namespace engine
