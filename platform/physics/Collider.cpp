/*
 * Links a collider component to its entry in the physics world. Awake hands the collider to the
 * physics system, and from then on changes, enabling and removal are passed on through `system`.
 * While `system` is null the setters only store their values, bounds are worked out from the
 * transform, and a ray finds nothing.
 */
#include "platform/physics/Collider.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

void Collider::SetTrigger(bool value) {
  isTrigger = value;
  if (system) system->GetPhysicsWorld().SetTrigger(id, value);
}

Aabb Collider::Bounds() const {
  if (system) {
    // The transform may have moved since the last push, so it is synced before the box is read.
    system->SyncCollider(*this);
    return system->GetPhysicsWorld().GetBounds(id);
  }
  const Transform& transform = GetTransform();
  return PhysicsWorld::ShapeBounds(DescribeShape(), transform.Position(), transform.Rotation(),
                                   transform.LossyScale());
}

Rigidbody* Collider::AttachedRigidbody() const {
  return GetGameObject().GetComponentInParent<Rigidbody>();
}

std::optional<RaycastHit> Collider::Raycast(const Vec3& origin, const Vec3& direction,
                                            float maxDistance) {
  if (!system || !IsActiveAndEnabled()) return std::nullopt;
  system->SyncCollider(*this);
  const auto hit = system->GetPhysicsWorld().RaycastCollider(id, origin, direction, maxDistance);
  if (!hit) return std::nullopt;
  return RaycastHit{hit->point, hit->normal, hit->distance, this};
}

void Collider::ShapeChanged() {
  // Nothing is lost when there is no system yet, since DescribeShape reads the fields whenever it
  // is called.
  if (system) system->GetPhysicsWorld().SetShape(id, DescribeShape());
}

void Collider::Awake() {
  GetWorld().GetSystem<PhysicsSystem>().AddCollider(*this);
}

void Collider::OnEnable() {
  if (system) system->SetColliderEnabled(*this, true);
}

void Collider::OnDisable() {
  if (system) system->SetColliderEnabled(*this, false);
}

void Collider::OnDestroy() {
  if (system) system->RemoveCollider(*this);
}

}  // namespace engine
