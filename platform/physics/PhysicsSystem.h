#pragma once
// The physics of one engine World: its colliders and bodies in a PhysicsWorld, kept in step with
// their transforms, simulated at the world's fixed step on scaled time, with contacts reported to
// the CollisionListeners on the colliders' objects. Game code reaches it through Physics.
//
// Each frame: EarlyUpdate pushes moved, rescaled or re-layered colliders, so queries made during
// the frame see where things stood when it began (Physics::SyncTransforms pushes on demand).
// Each fixed step: push again, step, write dynamic bodies back to their transforms, report
// contacts. Update: blend interpolating bodies between their last two steps.

#include <optional>
#include <span>
#include <vector>

#include "platform/engine/System.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class World;

class PhysicsSystem final : public System {
 public:
  explicit PhysicsSystem(World& world);
  ~PhysicsSystem() override;

  PhysicsWorld& GetPhysicsWorld() { return physics; }
  const PhysicsWorld& GetPhysicsWorld() const { return physics; }

  void EarlyUpdate(World& world) override;
  void FixedUpdate(World& world, float fixedDeltaTime) override;
  void Update(World& world) override;

  // --- Queries (see Physics for their contracts) ---
  void SyncTransforms();
  std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                    LayerMask mask) const;
  int RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                 std::span<RaycastHit> hits) const;
  int OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, LayerMask mask,
                 std::span<Collider*> results) const;
  int OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                    std::span<Collider*> results) const;
  void IgnoreCollision(Collider& a, Collider& b, bool ignore);
  Collider* ColliderOf(ColliderId id) const;  // nullptr for a collider that is gone

  // --- Called by the components ---
  void AddCollider(Collider& collider);     // at its Awake
  void RemoveCollider(Collider& collider);  // at its OnDestroy
  void SetColliderEnabled(Collider& collider, bool enabled);
  void SyncCollider(const Collider& collider);  // pushes this one's transform, scale and layer
  // Re-decides which colliders under the body's object it simulates; `leaving` is a body on
  // its way out that no longer counts.
  void BindBody(Rigidbody& body, const Rigidbody* leaving = nullptr);

 private:
  void Bind(Collider& collider, const Rigidbody* leaving);
  void WriteBack(Collider& collider, const Vec3& position, const Quat& rotation);
  void DispatchEvents();
  void DispatchCollision(Collider& self, Collider& other, const PhysicsCollisionEvent& event,
                         bool selfIsA);
  void DispatchTrigger(Collider& self, Collider& other, bool entered);

  PhysicsWorld physics;
  std::vector<Collider*> colliders;  // every awake collider; each knows its index here
  double pendingTime = 0;            // scaled time since the last fixed step, for interpolation
  float lastFixedStep = 0.02f;
  // Scratch for translating query results; grown once, reused after.
  mutable std::vector<PhysicsRayHit> rayScratch;
  mutable std::vector<ColliderId> overlapScratch;
};

}  // namespace engine
