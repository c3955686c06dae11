#pragma once
// Insides of PhysicsWorld: the Bullet objects and our collider slots. Included only by the
// physics module's own sources.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/physics/LayerCollisionMatrix.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/detail/ContactTracker.h"
#include "platform/physics/detail/SteppedWorld.h"

namespace engine::detail {

enum class Motion : uint8_t { Static, Kinematic, Dynamic };

// Equal to the bit: the same inputs give the same results.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// What placing an object last worked out from its rotation and shape offset. Most moves keep the
// rotation (a walker going straight): the same rotation and offset to the bit give the same
// basis and turned offset.
struct PlacedTurn {
  bool valid = false;
  Quat rotation{1, 0, 0, 0};
  Vec3 shapeOffset{0.0f};
  Vec3 turnedOffset{0.0f};  // rotation * shapeOffset
  btMatrix3x3 basis;        // of the normalised rotation
};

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
  PlacedTurn placed;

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

// One collider a ray cast handed to the narrow phase, as it was then.
struct RayCandidate {
  const btCollisionObject* object = nullptr;
  ColliderId id;
  int revision = 0;  // Bullet's update revision: shape and transforms set since
  const btCollisionShape* shape = nullptr;
  btTransform transform;  // not every way Bullet moves a body counts in its revision
};

// A ray cast and what it found. The narrow phase's answer depends on nothing but the ray, the
// colliders the broadphase walk hands it in their order, and each one's shape and place. A cast
// of the same ray that meets the same colliders in the same order, each as it was, gets the very
// same answer without working it out again (the player's ground and view rays stay the same from
// frame to frame while the family walks about elsewhere); in a world not changed at all since,
// not even the walk is needed (the interactors cast the same view ray each frame).
struct RayMemo {
  static constexpr int kMaxCandidates = 16;
  static constexpr int kMaxHits = 16;
  bool valid = false;
  bool all = false;  // RaycastAll's hits, or Raycast's nearest one
  uint64_t revision = 0;
  Vec3 origin{0.0f};
  Vec3 direction{0.0f};
  float maxDistance = 0.0f;
  uint32_t mask = 0;
  size_t capacity = 0;
  int candidateCount = 0;
  std::array<RayCandidate, kMaxCandidates> candidates;
  int count = 0;
  std::array<PhysicsRayHit, kMaxHits> hits;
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
  mutable std::array<RayMemo, 8> rayMemos;  // the rays of one frame, each remembered
  mutable size_t nextRayMemo = 0;

  std::vector<ColliderSlot> slots;
  std::vector<uint32_t> freeSlots;
  int liveCount = 0;
  int dynamicCount = 0;  // live slots whose motion is Dynamic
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
  // Reused by ray walks. Apart from the overlaps', which empty theirs: a ray walk sizes its
  // stack to Bullet's double stack size first, and would clear all of it after each overlap.
  mutable btAlignedObjectArray<const btDbvtNode*> rayStack;
};

}  // namespace engine::detail
