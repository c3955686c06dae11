/*
 * Static entry points that forward each call to the physics system of the current world. The world
 * is looked up again on every call, so nothing here holds a pointer that could outlive it. Queries
 * without a world return an empty result, and the other world calls do nothing. Layer names and
 * masks come from Layers instead and do not look up a world.
 */
#include "platform/physics/Physics.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsSystem.h"

namespace engine {
namespace {

// Null only when there is no current world, which is the one case callers have to test for.
PhysicsSystem* CurrentPhysics() {
  World* world = World::Current();
  return world ? &world->GetSystem<PhysicsSystem>() : nullptr;
}

}  // namespace

std::optional<RaycastHit> Physics::Raycast(const Vec3& origin, const Vec3& direction,
                                           float maxDistance, LayerMask mask) {
  PhysicsSystem* physics = CurrentPhysics();
  return physics ? physics->Raycast(origin, direction, maxDistance, mask) : std::nullopt;
}

int Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                        LayerMask mask, std::span<RaycastHit> hits) {
  PhysicsSystem* physics = CurrentPhysics();
  // Zero also tells the caller that nothing in the buffer was written.
  return physics ? physics->RaycastAll(origin, direction, maxDistance, mask, hits) : 0;
}

int Physics::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                        LayerMask mask, std::span<Collider*> results) {
  PhysicsSystem* physics = CurrentPhysics();
  return physics ? physics->OverlapBox(center, halfExtents, rotation, mask, results) : 0;
}

int Physics::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                           std::span<Collider*> results) {
  PhysicsSystem* physics = CurrentPhysics();
  return physics ? physics->OverlapSphere(center, radius, mask, results) : 0;
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  // Without a world the request is dropped, not kept for a later one.
  if (PhysicsSystem* physics = CurrentPhysics()) physics->IgnoreCollision(a, b, ignore);
}

void Physics::SyncTransforms() {
  if (PhysicsSystem* physics = CurrentPhysics()) physics->SyncTransforms();
}

int Physics::NameToLayer(std::string_view name) {
  return Layers::NameToLayer(name);
}

const std::string& Physics::LayerToName(int layer) {
  return Layers::LayerToName(layer);
}

LayerMask Physics::GetMask(std::initializer_list<std::string_view> names) {
  return Layers::GetMask(names);
}

void Physics::SetLayerRecursively(GameObject& root, int layer) {
  // This changes the objects themselves, so it needs no current world.
  root.SetLayerRecursively(layer);
}

}  // namespace engine
