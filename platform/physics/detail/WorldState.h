#pragma once
// Insides of PhysicsWorld: the Bullet objects and our collider slots. Included only by the
// physics module's own sources.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/physics/LayerCollisionMatrix.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/detail/ContactTracker.h"
#include "platform/physics/detail/SteppedWorld.h"

namespace engine::detail {

enum class Motion : uint8_t { Static, Kinematic, Dynamic };

struct ColliderSlot {
  uint32_t generation = 1;
  bool alive = false;

  // Bullet's heightfield reads its heights from here: the vector's buffer must stay put, and
  // moving the slot (the slot array growing) keeps it.
  ColliderShape shape;
  int layer = 0;
  bool enabled = true;
  bool isTrigger = false;
  uint64_t userData = 0;
  Vec3 position{0.0f};  // owner pose; for a dynamic body read from Bullet instead
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1.0f};
  Vec3 shapeOffset{0.0f};  // see BuiltShape::offset

  std::unique_ptr<btCollisionShape> collisionShape;
  std::unique_ptr<btRigidBody> object;  // static colliders are mass-0 bodies too
  bool inWorld = false;

  bool hasBody = false;
  BodyDesc body;
  Motion motion = Motion::Static;
  Vec3 previousPosition{0.0f};  // owner pose before the last step
  Quat previousRotation{1, 0, 0, 0};
  Vec3 velocityBeforeStep{0.0f};

  std::vector<ColliderId> ignored;  // pairs that never touch; short lists

  ColliderId Id(uint32_t index) const { return {index, generation}; }
};

// Drops pairs that must never touch before Bullet builds contacts for them.
class PairFilter final : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const std::vector<ColliderSlot>& slots) : slots(slots) {}
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

 private:
  const std::vector<ColliderSlot>& slots;
};

// The last RaycastAll and what it found. The player's view ray is cast by several interactors
// each frame, between which nothing in the world moves; the same ray in the same world finds the
// same hits.
struct RayMemo {
  bool valid = false;
  uint64_t revision = 0;
  Vec3 origin{0.0f};
  Vec3 direction{0.0f};
  float maxDistance = 0.0f;
  uint32_t mask = 0;
  size_t capacity = 0;
  int count = 0;
  std::vector<PhysicsRayHit> hits;
};

// Bullet's pools of contact manifolds and collision algorithms, sized to the room a world keeps
// for touching and overlapping pairs.
btDefaultCollisionConstructionInfo CollisionPools();

class WorldState {
 public:
  explicit WorldState(const PhysicsSettings& settings);
  ~WorldState();

  ColliderSlot& Slot(ColliderId id);
  const ColliderSlot& Slot(ColliderId id) const;
  bool IsValid(ColliderId id) const;
  // The slot behind a Bullet object of this world, or nullptr for foreign objects.
  const ColliderSlot* SlotOf(const btCollisionObject* object) const;
  ColliderId IdOf(const btCollisionObject* object) const;

  void Unlink(ColliderSlot& slot);  // out of the Bullet world
  void Link(ColliderSlot& slot);    // into it when enabled, with its current filter
  void Relink(ColliderSlot& slot) {
    Unlink(slot);
    Link(slot);
  }
  void RebuildShape(ColliderSlot& slot);     // after a shape or scale change
  void ApplyMotion(ColliderSlot& slot);      // flags, mass and gravity for slot.body / motion
  void PlaceObject(ColliderSlot& slot);      // Bullet transform from the owner pose
  void SweepFastMotion(ColliderSlot& slot);  // continuous collision sized to the shape
  void ReadBackPose(const ColliderSlot& slot, Vec3& position, Quat& rotation) const;

  // World queries look only at enabled, non-trigger colliders on the mask's layers, and rays
  // (with their origin given) not at colliders holding the origin.
  bool PassesQuery(const btCollisionObject* object, LayerMask mask,
                   const btVector3* rayOrigin = nullptr) const;
  bool HoldsPoint(const ColliderSlot& slot, const btVector3& point) const;

  // Everything a query could see changes only through the world's non-const calls, each of
  // which counts itself here.
  void Changed() { ++revision; }

  PhysicsSettings settings;
  LayerCollisionMatrix matrix;
  uint64_t revision = 0;
  mutable RayMemo lastRayAll;

  std::vector<ColliderSlot> slots;
  std::vector<uint32_t> freeSlots;
  int liveCount = 0;
  double accumulator = 0;

  PairFilter filter{slots};
  btDefaultCollisionConfiguration configuration{CollisionPools()};
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  SteppedWorld world{&dispatcher, &broadphase, &solver, &configuration};

  ContactTracker contacts;
  // Reused by overlap queries so that they do not allocate.
  mutable btAlignedObjectArray<const btDbvtNode*> queryStack;
};

}  // namespace engine::detail
