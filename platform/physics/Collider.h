#pragma once
// Base of the collider components: a shape on its object's transform.
//
// A collider joins the physics world when its object first becomes active and takes part while
// it is enabled and active. Static colliders and kinematic bodies move with their transform at
// each physics step; a dynamic body moves its transform instead (see Rigidbody). The object's
// layer decides what queries and other colliders see it.

#include <cstdint>
#include <optional>

#include "platform/engine/Component.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsTypes.h"

namespace engine {

class PhysicsSystem;
class Rigidbody;

class Collider : public Component {
 public:
  bool IsTrigger() const { return isTrigger; }
  void SetTrigger(bool value);  // a trigger reports overlaps, never pushes, and queries skip it

  Aabb Bounds() const;  // world-space box around the shape; valid before the first frame too
  // The body this collider moves with: the nearest Rigidbody on its object or above it.
  Rigidbody* AttachedRigidbody() const;
  // This collider alone, whatever its layer or trigger flag; nothing while it is disabled.
  std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance);

  virtual ColliderShape DescribeShape() const = 0;  // in the object's space, before its scale
  ColliderId PhysicsId() const { return id; }       // null until the object first activates

 protected:
  Collider() = default;
  void ShapeChanged();  // subclasses call this when a shape field changes

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  bool isTrigger = false;

 private:
  friend class PhysicsSystem;

  PhysicsSystem* system = nullptr;
  ColliderId id;
  size_t registryIndex = 0;
  // What the physics world was last told, so only changes are pushed (a cache: reading the
  // bounds brings it up to date).
  mutable Vec3 syncedPosition{0.0f};
  mutable Quat syncedRotation{1, 0, 0, 0};
  mutable Vec3 syncedScale{1.0f};
  mutable int syncedLayer = 0;
  mutable uint64_t syncedPoseVersion = 0;  // the transform's world pose version last pushed
};

}  // namespace engine
