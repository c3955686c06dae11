#include "platform/physics/detail/WorldState.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/ShapeBuilder.h"

namespace engine::detail {
namespace {

// Rigid bodies at rest spin down slowly, as players expect of dropped things.
constexpr float kAngularDamping = 0.05f;

// Pairs touching at once that the dispatcher has room for from the start. Its list of contact
// manifolds otherwise grows the first time each new number of pairs touches, which can be any
// warm frame (a chicken first bumping into a tree).
constexpr int kReservedManifolds = 256;

void ReserveManifolds(btCollisionDispatcher& dispatcher) {
  btSphereShape shape(1);
  btCollisionObject a, b;
  a.setCollisionShape(&shape);
  b.setCollisionShape(&shape);
  std::vector<btPersistentManifold*> made;
  made.reserve(kReservedManifolds);
  for (int i = 0; i < kReservedManifolds; ++i) made.push_back(dispatcher.getNewManifold(&a, &b));
  for (btPersistentManifold* m : made) dispatcher.releaseManifold(m);
}

// Overlapping pairs the broadphase has room for from the start, as many as stand-in proxies
// this many can make (2,016). Its pair table otherwise grows the first time more bounds overlap
// than ever before, which can be any warm frame (the family walking in among the trees). Bullet
// sizes the table only as pairs come, so the room is made by adding that many pairs of stand-ins
// and taking them away again; pairs are kept in the order they come, so the room changes none.
constexpr int kReservedPairProxies = 64;

void ReservePairs(btOverlappingPairCache& cache, btDispatcher& dispatcher) {
  std::vector<btBroadphaseProxy> proxies(kReservedPairProxies);
  for (int i = 0; i < kReservedPairProxies; ++i) {
    proxies[size_t(i)].m_uniqueId = i + 1;
    proxies[size_t(i)].m_collisionFilterGroup = 1;
    proxies[size_t(i)].m_collisionFilterMask = 1;
  }
  for (size_t i = 0; i < proxies.size(); ++i)
    for (size_t j = i + 1; j < proxies.size(); ++j)
      cache.addOverlappingPair(&proxies[i], &proxies[j]);
  for (size_t i = 0; i < proxies.size(); ++i)
    for (size_t j = i + 1; j < proxies.size(); ++j)
      cache.removeOverlappingPair(&proxies[i], &proxies[j], &dispatcher);
}

// Bullet's own pools are 4,096 manifolds and 4,096 collision algorithms, and making them
// touches every page of their 4 MB (some 900 page faults for each world). A pair holds one
// algorithm (one with the heightfield borrows another while it works through each triangle)
// and a touching pair one manifold: the pools hold as many as the world keeps room for. Past
// them Bullet takes memory from the heap, where the lists of pairs and manifolds would grow too.
constexpr int kPooledAlgorithms = 2048;
static_assert(kPooledAlgorithms > kReservedPairProxies * (kReservedPairProxies - 1) / 2);

}  // namespace

btDefaultCollisionConstructionInfo CollisionPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = kReservedManifolds;
  info.m_defaultMaxCollisionAlgorithmPoolSize = kPooledAlgorithms;
  return info;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  // The layer matrix, through Bullet's group and mask (both ways).
  if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
      (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) {
    return false;
  }
  const int indexA = static_cast<const btCollisionObject*>(a->m_clientObject)->getUserIndex();
  const int indexB = static_cast<const btCollisionObject*>(b->m_clientObject)->getUserIndex();
  if (indexA < 0 || indexB < 0) return true;
  const ColliderSlot& slotA = slots[indexA];
  const ColliderSlot& slotB = slots[indexB];
  // Only pairs that can make news are worth the narrow phase (ContactTracker reports no others):
  // solid contacts move or are heard of only with something dynamic in them, trigger overlaps
  // only with a body on either side. A kinematic pup on the kinematic terrain is neither.
  const bool dynamic = slotA.motion == Motion::Dynamic || slotB.motion == Motion::Dynamic;
  const bool trigger = (slotA.isTrigger || slotB.isTrigger) && (slotA.hasBody || slotB.hasBody);
  if (!dynamic && !trigger) return false;
  const ColliderId idB = slotB.Id(uint32_t(indexB));
  for (ColliderId ignored : slotA.ignored) {
    if (ignored == idB) return false;
  }
  return true;
}

WorldState::WorldState(const PhysicsSettings& settings) : settings(settings) {
  world.setGravity(ToBt(settings.gravity));
  // Before our filter, which reads the colliders behind real proxies.
  ReservePairs(*broadphase.getOverlappingPairCache(), dispatcher);
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  slots.reserve(64);
  queryStack.reserve(128);
  rayStack.resize(btDbvt::DOUBLE_STACKSIZE);
  ReserveManifolds(dispatcher);
  // The solver makes its body pool the first time it runs. Quiet steps skip it, so its first
  // run could otherwise come in any warm frame (the first pair a step finds); an empty run now
  // leaves it as a first step would.
  solver.solveGroup(nullptr, 0, nullptr, 0, nullptr, 0, world.getSolverInfo(), nullptr,
                    &dispatcher);
}

WorldState::~WorldState() {
  // Bullet's world touches its objects when it dies: take them out while they still exist.
  for (ColliderSlot& slot : slots) {
    if (slot.alive) Unlink(slot);
  }
}

bool WorldState::IsValid(ColliderId id) const {
  return id.index < slots.size() && slots[id.index].alive &&
         slots[id.index].generation == id.generation;
}

ColliderSlot& WorldState::Slot(ColliderId id) {
  assert(IsValid(id) && "stale or foreign collider id");
  return slots[id.index];
}

const ColliderSlot& WorldState::Slot(ColliderId id) const {
  assert(IsValid(id) && "stale or foreign collider id");
  return slots[id.index];
}

const ColliderSlot* WorldState::SlotOf(const btCollisionObject* object) const {
  const int index = object->getUserIndex();
  if (index < 0 || size_t(index) >= slots.size()) return nullptr;
  const ColliderSlot& slot = slots[index];
  return slot.alive && slot.object.get() == object ? &slot : nullptr;
}

ColliderId WorldState::IdOf(const btCollisionObject* object) const {
  const ColliderSlot* slot = SlotOf(object);
  return slot ? slot->Id(uint32_t(object->getUserIndex())) : ColliderId{};
}

void WorldState::Unlink(ColliderSlot& slot) {
  if (!slot.inWorld) return;
  world.removeRigidBody(slot.object.get());
  slot.inWorld = false;
}

void WorldState::Link(ColliderSlot& slot) {
  if (slot.inWorld || !slot.enabled) return;
  int group = int(uint32_t{1} << slot.layer);
  int mask = int(matrix.Row(slot.layer));
  if (slot.hasBody && !slot.body.detectCollisions) group = mask = 0;
  world.AddBody(*slot.object, group, mask);
  slot.inWorld = true;
}

void WorldState::RebuildShape(ColliderSlot& slot) {
  BuiltShape built = BuildShape(slot.shape, slot.scale);
  const bool wasLinked = slot.inWorld;
  Unlink(slot);
  slot.object->setCollisionShape(built.shape.get());
  slot.collisionShape = std::move(built.shape);  // the old shape dies only after the swap
  slot.shapeOffset = built.offset;
  ApplyMotion(slot);  // inertia follows the shape
  PlaceObject(slot);
  if (wasLinked) Link(slot);
}

void WorldState::ApplyMotion(ColliderSlot& slot) {
  const bool wasLinked = slot.inWorld;
  Unlink(slot);
  btRigidBody& body = *slot.object;
  const bool heightfield = std::holds_alternative<HeightfieldShape>(slot.shape);
  if (slot.motion == Motion::Dynamic) --dynamicCount;
  slot.motion = !slot.hasBody                            ? Motion::Static
                : (slot.body.isKinematic || heightfield) ? Motion::Kinematic
                                                         : Motion::Dynamic;
  if (slot.motion == Motion::Dynamic) ++dynamicCount;
  const btVector3 zero(0, 0, 0);
  int flags = body.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (slot.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  switch (slot.motion) {
    case Motion::Static:
      body.setMassProps(0, zero);
      flags |= btCollisionObject::CF_STATIC_OBJECT;
      body.forceActivationState(ISLAND_SLEEPING);
      break;
    case Motion::Kinematic:
      body.setMassProps(0, zero);
      // Not static: Bullet derives a kinematic body's velocity from its moves only for bodies
      // it steps, and it never steps static ones.
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      body.forceActivationState(DISABLE_DEACTIVATION);
      break;
    case Motion::Dynamic: {
      const float mass = std::max(slot.body.mass, 1e-7f);
      btVector3 inertia;
      slot.collisionShape->calculateLocalInertia(mass, inertia);
      body.setMassProps(mass, inertia);
      body.forceActivationState(ACTIVE_TAG);
      body.setDeactivationTime(0);
      SweepFastMotion(slot);
      break;
    }
  }
  body.setCollisionFlags(flags);
  body.updateInertiaTensor();
  body.setDamping(0, kAngularDamping);
  if (slot.motion != Motion::Dynamic) {
    body.setLinearVelocity(zero);
    body.setAngularVelocity(zero);
  }
  const bool gravity = slot.motion == Motion::Dynamic && slot.body.useGravity;
  body.setFlags(gravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                        : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(gravity ? ToBt(settings.gravity) : zero);
  if (wasLinked) Link(slot);
}

void WorldState::SweepFastMotion(ColliderSlot& slot) {
  // A thin piece landing at a few metres a second moves further than half its thickness in
  // one step; the discrete contact then comes too late and deep, its normal flips under the
  // ground's triangles and the piece sinks out of the world. A step that moves a body more than
  // a quarter of its smallest extent sweeps a sphere inside it instead and stops at the hit.
  btVector3 low;
  btVector3 high;
  btTransform identity;
  identity.setIdentity();
  slot.collisionShape->getAabb(identity, low, high);
  const btVector3 half = (high - low) * btScalar(0.5);
  const btScalar smallest = std::min({half.x(), half.y(), half.z()});
  slot.object->setCcdMotionThreshold(smallest * btScalar(0.5));
  slot.object->setCcdSweptSphereRadius(smallest * btScalar(0.8));
}

void WorldState::PlaceObject(ColliderSlot& slot) {
  PlacedTurn& turn = slot.placed;
  if (!turn.valid || !SameBits(turn.rotation, slot.rotation) ||
      !SameBits(turn.shapeOffset, slot.shapeOffset)) {
    turn = {true, slot.rotation, slot.shapeOffset, slot.rotation * slot.shapeOffset,
            btMatrix3x3(ToBt(glm::normalize(slot.rotation)))};
  }
  const btTransform transform(turn.basis, ToBt(slot.position + turn.turnedOffset));
  btRigidBody& body = *slot.object;
  body.setWorldTransform(transform);
  // A kinematic body keeps its last transform as the start of its sweep; everything else
  // simply is at the new place.
  if (slot.motion != Motion::Kinematic) body.setInterpolationWorldTransform(transform);
  if (slot.motion == Motion::Dynamic) body.activate(true);
  if (slot.inWorld) world.RefreshBounds(body);
}

void WorldState::ReadBackPose(const ColliderSlot& slot, Vec3& position, Quat& rotation) const {
  if (slot.motion != Motion::Dynamic) {
    position = slot.position;
    rotation = slot.rotation;
    return;
  }
  const btTransform& transform = slot.object->getWorldTransform();
  rotation = ToQuat(transform.getRotation());
  position = ToVec3(transform.getOrigin()) - rotation * slot.shapeOffset;
}

bool WorldState::HoldsPoint(const ColliderSlot& slot, const btVector3& point) const {
  const btTransform& transform = slot.object->getWorldTransform();
  const btVector3 local = transform.getBasis().transpose() * (point - transform.getOrigin());
  return ShapeContains(slot.shape, slot.scale, ToVec3(local));
}

bool WorldState::PassesQuery(const btCollisionObject* object, LayerMask mask,
                             const btVector3* rayOrigin) const {
  const ColliderSlot* slot = SlotOf(object);
  if (!slot || !slot->inWorld || slot->isTrigger || !mask.Contains(slot->layer)) return false;
  // A ray that starts inside a collider does not see it, as players expect when the camera
  // sits inside the player's own body.
  return !rayOrigin || !HoldsPoint(*slot, *rayOrigin);
}

}  // namespace engine::detail
