#pragma once
// Builds Bullet shapes from our shape descriptions under an owner's lossy scale, and answers
// "is this point inside" analytically for the convex ones.

#include <memory>

#include "platform/physics/PhysicsTypes.h"

class btCollisionShape;

namespace engine::detail {

struct BuiltShape {
  std::unique_ptr<btCollisionShape> shape;
  // From the owner's origin to the Bullet shape's origin, in the owner's rotated frame (so
  // already scaled): the collision object sits at position + rotation * offset.
  Vec3 offset{0.0f};
};

BuiltShape BuildShape(const ColliderShape& shape, const Vec3& lossyScale);

// `local` is a point relative to the shape's origin in the owner's rotated frame. Heightfields
// have no inside.
bool ShapeContains(const ColliderShape& shape, const Vec3& lossyScale, const Vec3& local);

// World box around the shape of an owner at this pose (exact for boxes, spheres, capsules and
// the field's grid).
Aabb ShapeBounds(const ColliderShape& shape, const Vec3& position, const Quat& rotation,
                 const Vec3& lossyScale);

// A box shape whose margin stays inside even very thin boxes.
float BoxMarginFor(const Vec3& halfExtents);

}  // namespace engine::detail
