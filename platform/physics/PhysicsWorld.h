#pragma once
// One simulated physics space on Bullet, behind our own API.
//
// Index
//   colliders   create / destroy / shape, layer, enabled, trigger, pose, scale, bounds, ignore
//   pairs layers      names, collision matrix bodies      kinematic or dynamic, mass, gravity,
//   velocities, forces simulation  fixed-step Step(), interpolation, the event queue of the last
//   Step() queries     ray casts (nearest, all, one collider), box and sphere overlaps
//
// Colliders are reached through ids; using a destroyed collider's id is a programmer's error
// and asserts (IsValid tells). A disabled collider is out of the simulation and of every query.
// Queries never see triggers and never see a collider whose volume holds the ray's origin. Nothing
// in Step() or the queries allocates once the world has warmed up.

#include <memory>
#include <optional>
#include <span>

#include "platform/math/Types.h"
#include "platform/physics/LayerCollisionMatrix.h"
#include "platform/physics/PhysicsTypes.h"

namespace engine {

namespace detail {
class WorldState;
}

class PhysicsWorld {
 public:
  explicit PhysicsWorld(const PhysicsSettings& settings = {});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  const PhysicsSettings& Settings() const;
  void SetGravity(const Vec3& gravity);
  void SetFixedStep(float seconds);  // kept at 0.001 s or more

  // --- Colliders ---
  ColliderId CreateCollider(const ColliderDesc& desc);
  void DestroyCollider(ColliderId id);  // also forgets its body and its ignore pairs
  bool IsValid(ColliderId id) const;
  int ColliderCount() const;
  int DynamicBodyCount() const;  // colliders the steps move
  // Overlapping pairs whose contacts Bullet works out each step: only those with something
  // dynamic in them, or a trigger and a body (for tests and benchmarks).
  int NarrowPhasePairCount() const;

  void SetShape(ColliderId id, const ColliderShape& shape);
  const ColliderShape& GetShape(ColliderId id) const;
  void SetEnabled(ColliderId id, bool enabled);
  bool IsEnabled(ColliderId id) const;
  void SetTrigger(ColliderId id, bool isTrigger);
  bool IsTrigger(ColliderId id) const;
  void SetLayer(ColliderId id, int layer);  // clamped to 0..31
  int GetLayer(ColliderId id) const;
  void SetUserData(ColliderId id, uint64_t userData);
  uint64_t GetUserData(ColliderId id) const;

  // The owner's world pose. A static or kinematic collider moves there (a kinematic body
  // sweeps there over the next step, pushing what it meets); a dynamic body teleports.
  void SetPose(ColliderId id, const Vec3& position, const Quat& rotation);
  Vec3 GetPosition(ColliderId id) const;
  Quat GetRotation(ColliderId id) const;
  void SetScale(ColliderId id, const Vec3& lossyScale);  // rebuilds the shape
  Vec3 GetScale(ColliderId id) const;
  Aabb GetBounds(ColliderId id) const;  // world-space box around the scaled shape
  // The same box for a shape that is in no world (yet).
  static Aabb ShapeBounds(const ColliderShape& shape, const Vec3& position, const Quat& rotation,
                          const Vec3& lossyScale);

  // The two colliders never touch each other (queries still see both).
  void IgnoreCollision(ColliderId a, ColliderId b, bool ignore = true);
  bool IsIgnoringCollision(ColliderId a, ColliderId b) const;

  // --- Layers ---
  void SetLayerCollision(int layerA, int layerB, bool collide);
  bool LayersCollide(int layerA, int layerB) const;

  // --- Bodies ---
  // A collider carries at most one body; attaching again replaces its settings. A heightfield
  // cannot be dynamic: it becomes kinematic.
  void AttachBody(ColliderId id, const BodyDesc& desc = {});
  void DetachBody(ColliderId id);  // back to a static collider
  bool HasBody(ColliderId id) const;
  BodyDesc GetBodyDesc(ColliderId id) const;

  void SetKinematic(ColliderId id, bool isKinematic);  // into dynamic: starts at rest
  bool IsKinematic(ColliderId id) const;
  bool IsDynamic(ColliderId id) const;      // has a body that is not kinematic
  void SetMass(ColliderId id, float mass);  // at least 1e-7 kg
  void SetUseGravity(ColliderId id, bool useGravity);
  void SetDetectCollisions(ColliderId id, bool detect);
  void SetInterpolate(ColliderId id, bool interpolate);

  void SetVelocity(ColliderId id, const Vec3& velocity);  // dynamic bodies only
  Vec3 GetVelocity(ColliderId id) const;                  // kinematic: from the last step's motion
  void SetAngularVelocity(ColliderId id, const Vec3& radiansPerSecond);
  Vec3 GetAngularVelocity(ColliderId id) const;
  void AddForce(ColliderId id, const Vec3& force, ForceMode mode = ForceMode::Force);

  // --- Simulation ---
  // Adds scaled seconds and runs the whole fixed steps they make up (at most
  // maxStepsPerFrame); returns how many ran. Events of earlier calls are dropped first.
  int Step(float scaledDeltaTime);
  // How far the time left over lies into the next step, 0..1; with PreviousPose, what an
  // interpolating renderer blends between.
  float InterpolationAlpha() const;
  // Owner pose before the last step (the current pose for colliders without a dynamic body).
  void GetPreviousPose(ColliderId id, Vec3& position, Quat& rotation) const;

  std::span<const PhysicsCollisionEvent> CollisionEvents() const;
  std::span<const PhysicsTriggerEvent> TriggerEvents() const;

  // --- Queries ---
  // maxDistance is cut at 10 km; a zero direction finds nothing.
  std::optional<PhysicsRayHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       LayerMask mask) const;
  // Every collider on the ray, one hit each, nearest first. When there are more than fit,
  // the nearest ones are kept. Returns the number written.
  int RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                 std::span<PhysicsRayHit> hits) const;
  // The ray against this collider alone, whatever its layer or trigger flag; nothing while
  // it is disabled.
  std::optional<PhysicsRayHit> RaycastCollider(ColliderId id, const Vec3& origin,
                                               const Vec3& direction, float maxDistance) const;
  // Colliders touching or inside the volume, in no particular order, stopping when `out` is
  // full. Returns the number written.
  int OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, LayerMask mask,
                 std::span<ColliderId> out) const;
  int OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                    std::span<ColliderId> out) const;

 private:
  std::unique_ptr<detail::WorldState> state;
};

}  // namespace engine
