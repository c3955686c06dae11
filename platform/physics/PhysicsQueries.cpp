// PhysicsWorld's ray casts and overlap tests.

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/ShapeBuilder.h"
#include "platform/physics/detail/WorldState.h"

namespace engine {

using detail::ColliderSlot;
using detail::RayCandidate;
using detail::RayMemo;
using detail::SameBits;
using detail::ToBt;
using detail::ToVec3;
using detail::WorldState;

namespace {

// Bullet needs finite rays; the game's world is a few hundred metres across.
constexpr float kMaxRayLength = 10000.0f;

// A cast as the segment Bullet tests. `length` turns a hit fraction back into a distance: fraction
// 0.25 of a length of 40 is 10.
struct Ray {
  btVector3 from;
  btVector3 to;
  float length = 0;
};

// Accepts a direction of any usable length, and gives nothing for a ray that cannot be cast.
// Direction (0, 0, 5) with maxDistance 20 ends 20 along z from the origin, not 100.
std::optional<Ray> MakeRay(const Vec3& origin, const Vec3& direction, float maxDistance) {
  const float directionLength = glm::length(direction);
  // The negated comparisons also turn away NaN, which fails every comparison. An infinite
  // maxDistance passes and is cut below.
  if (!(directionLength > 1e-12f) || !(maxDistance > 0) || !std::isfinite(directionLength)) {
    return std::nullopt;
  }
  const float length = std::min(maxDistance, kMaxRayLength);
  const Vec3 unit = direction / directionLength;
  return Ray{ToBt(origin), ToBt(origin + unit * length), length};
}

// A normal too short to divide by becomes zero, so callers can receive a zero normal but not one
// made by dividing by zero.
Vec3 UnitNormal(const btVector3& normal) {
  const float length = normal.length();
  return length > 1e-12f ? ToVec3(normal / length) : Vec3(0.0f);
}

// Bullet says with each hit whether the normal is already in world space. If not, it is turned by
// the object's rotation alone, since a direction has no position.
btVector3 WorldNormal(const btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) {
  if (normalInWorldSpace) return result.m_hitNormalLocal;
  return result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
}

// Bullet's base class keeps the closest hit and lowers m_closestHitFraction as it goes, so later
// shapes need only be searched up to the best hit so far. This class adds the choice of colliders.
class NearestRayCallback final : public btCollisionWorld::ClosestRayResultCallback {
 public:
  NearestRayCallback(const WorldState& state, const Ray& ray, LayerMask mask)
      : ClosestRayResultCallback(ray.from, ray.to), state(state), mask(mask) {}

  // The ray's start goes along with the mask because a collider that holds the origin is not to be
  // seen by the ray.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return state.PassesQuery(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                             &m_rayFromWorld);
  }

 private:
  const WorldState& state;
  LayerMask mask;
};

// Keeps the nearest hit per collider, the list sorted nearest first; when full, a nearer hit
// pushes the farthest out.
class AllHitsCallback final : public btCollisionWorld::RayResultCallback {
 public:
  AllHitsCallback(const WorldState& state, const Ray& ray, LayerMask mask,
                  std::span<PhysicsRayHit> hits)
      : state(state), ray(ray), mask(mask), hits(hits) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return state.PassesQuery(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                             &ray.from);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normalInWorldSpace) override {
    m_collisionObject = result.m_collisionObject;  // hasHit() reads it
    const ColliderId id = state.IdOf(result.m_collisionObject);
    const float distance = result.m_hitFraction * ray.length;
    // A concave collider reports one hit per triangle: keep its nearest.
    for (int i = 0; i < count; ++i) {
      if (hits[i].collider == id) {
        // An equal or nearer hit stays. Otherwise the old entry is taken out first, so that the
        // collider is listed once and Insert can find its new place.
        if (hits[i].distance <= distance) return m_closestHitFraction;
        Remove(i);
        break;
      }
    }
    PhysicsRayHit hit;
    hit.collider = id;
    hit.distance = distance;
    btVector3 point;
    point.setInterpolate3(ray.from, ray.to, result.m_hitFraction);
    hit.point = ToVec3(point);
    hit.normal = UnitNormal(WorldNormal(result, normalInWorldSpace));
    Insert(hit);
    return m_closestHitFraction;  // 1: keep looking along the whole ray
  }

  int Count() const { return count; }

 private:
  // Closes the gap by moving the later hits one place forward, which keeps the order.
  void Remove(int index) {
    std::copy(hits.begin() + index + 1, hits.begin() + count, hits.begin() + index);
    --count;
  }
  // Steps back from the end past every farther hit, then shifts those along. With room for 3 and
  // distances 2, 5, 9, a hit at 4 goes to index 1, 5 moves to the last place and 9 drops out. Hits
  // at equal distance stay in the order they came.
  void Insert(const PhysicsRayHit& hit) {
    const int capacity = int(hits.size());
    if (capacity == 0) return;
    int at = count;
    while (at > 0 && hits[at - 1].distance > hit.distance) --at;
    // The list is full and nothing in it is farther, so the new hit is dropped.
    if (at >= capacity) return;
    // When the list is full the last entry is left out of the shift, which keeps the copy inside
    // the caller's buffer.
    const int last = std::min(count, capacity - 1);
    std::copy_backward(hits.begin() + at, hits.begin() + last, hits.begin() + last + 1);
    hits[at] = hit;
    count = std::min(count + 1, capacity);
  }

  const WorldState& state;
  Ray ray;
  LayerMask mask;
  std::span<PhysicsRayHit> hits;
  int count = 0;
};

// Whether a remembered collider is still the same one, unchanged and in the same pose. An address
// can be used again by a new object, so it is not enough alone. The remembered pointers are
// compared but not followed, so they may belong to objects that are gone.
bool SameCandidate(const WorldState& state, const RayCandidate& was,
                   const btCollisionObject& object) {
  return was.object == &object && was.revision == object.getUpdateRevisionInternal() &&
         was.shape == object.getCollisionShape() && was.id == state.IdOf(&object) &&
         SameBits(was.transform, object.getWorldTransform());
}

// Bullet's own world ray walk builds a fresh traversal stack for every cast in thread-safe
// builds (Debian's is one). This walks the broadphase's two trees with the world's persistent
// stack instead, so a warm ray cast allocates nothing; each leaf is tested as Bullet does, and
// the colliders tested are noted in the memo, if one is given.
class RayLeafTest final : public btDbvt::ICollide {
 public:
  RayLeafTest(const WorldState& state, const Ray& ray,
              btCollisionWorld::RayResultCallback& callback, RayMemo* memo)
      : state(state), callback(callback), memo(memo) {
    // rayTestSingle takes its end points as transforms; only their origins matter for a ray, so
    // the rotations stay identity.
    from.setIdentity();
    to.setIdentity();
    from.setOrigin(ray.from);
    to.setOrigin(ray.to);
  }
  void Process(const btDbvtNode* leaf) override {
    // Nothing can be nearer than a hit at the very start, so the remaining leaves are skipped.
    // They are not noted either, which Raycast has to allow for. AllHitsCallback leaves the
    // fraction at 1 and so does not stop here.
    if (callback.m_closestHitFraction == btScalar(0)) return;
    auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
    if (!callback.needsCollision(proxy)) return;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    // Noted before the shape is tested, so the memo also covers colliders whose box the ray meets
    // but whose shape it misses. If one of those moves, the answer may change.
    if (memo) Note(*object);
    btCollisionWorld::rayTestSingle(from, to, object, object->getCollisionShape(),
                                    object->getWorldTransform(), callback);
  }
  bool NotedAll() const { return !overflowed; }

 private:
  // On overflow the memo pointer is dropped: the cast goes on and still gives its full answer, but
  // NotedAll reports that the list is incomplete.
  void Note(const btCollisionObject& object) {
    if (memo->candidateCount == RayMemo::kMaxCandidates) {
      memo = nullptr;  // too many to remember
      overflowed = true;
      return;
    }
    memo->candidates[size_t(memo->candidateCount++)] = {
        &object, state.IdOf(&object), object.getUpdateRevisionInternal(),
        object.getCollisionShape(), object.getWorldTransform()};
  }

  const WorldState& state;
  btCollisionWorld::RayResultCallback& callback;
  RayMemo* memo;
  btTransform from;
  btTransform to;
  bool overflowed = false;
};

// The same walk without the narrow phase: whether it meets the remembered colliders, in order.
class RayLeafCheck final : public btDbvt::ICollide {
 public:
  // Must filter exactly as the ray callbacks do, with the same mask and the ray's start, or its
  // candidates would not line up with the noted ones.
  RayLeafCheck(const WorldState& state, const Ray& ray, LayerMask mask, const RayMemo& memo)
      : state(state), from(ray.from), mask(mask), memo(memo) {}
  void Process(const btDbvtNode* leaf) override {
    if (!same) return;
    auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!state.PassesQuery(object, mask, &from)) return;
    // An extra collider, a changed one or a different order ends the match, and the leaves after
    // it are skipped.
    same =
        next < memo.candidateCount && SameCandidate(state, memo.candidates[size_t(next)], *object);
    ++next;
  }
  // The count is compared as well, because a remembered collider that the walk no longer meets at
  // the end would otherwise go unnoticed.
  bool Same() const { return same && next == memo.candidateCount; }

 private:
  const WorldState& state;
  btVector3 from;
  LayerMask mask;
  const RayMemo& memo;
  bool same = true;
  int next = 0;
};

// Visits the leaves whose boxes the ray meets. The length is fixed before the walk and hits do not
// shorten it, so a check walk meets the same leaves as the cast did while the trees are unchanged.
// All casts in a world share state.rayStack, so two must not run at the same time.
void WalkRay(const WorldState& state, const Ray& ray, btDbvt::ICollide& visit) {
  const btVector3 direction = (ray.to - ray.from).normalized();
  // The box test multiplies by the inverse direction. An axis the ray does not move along gets a
  // very large number instead of a division by zero.
  const btVector3 inverse(direction[0] == 0 ? BT_LARGE_FLOAT : 1 / direction[0],
                          direction[1] == 0 ? BT_LARGE_FLOAT : 1 / direction[1],
                          direction[2] == 0 ? BT_LARGE_FLOAT : 1 / direction[2]);
  unsigned int signs[3] = {inverse[0] < 0, inverse[1] < 0, inverse[2] < 0};
  // The direction is a unit vector, so this is the length of the segment.
  const btScalar lambdaMax = direction.dot(ray.to - ray.from);
  const btVector3 noExtent(0, 0, 0);
  for (const btDbvt& tree : state.broadphase.m_sets)
    if (tree.m_root)
      tree.rayTestInternal(tree.m_root, ray.from, ray.to, inverse, signs, lambdaMax, noExtent,
                           noExtent, state.rayStack, visit);
}

// A cast's question: the ray to the bit, what it looks for and how much room it has.
struct RayKey {
  bool all;
  Vec3 origin;
  Vec3 direction;
  float maxDistance;
  LayerMask mask;
  size_t capacity;

  // Capacity is part of the question because a RaycastAll answer cut to fit 2 hits would be wrong
  // for a caller with room for 8. Raycast uses 0.
  bool Asks(const RayMemo& memo) const {
    return memo.valid && memo.all == all && SameBits(memo.origin, origin) &&
           SameBits(memo.direction, direction) && SameBits(memo.maxDistance, maxDistance) &&
           memo.mask == mask.bits && memo.capacity == capacity;
  }
};

// The memo of an earlier cast of exactly this ray whose answer still holds, if there is one.
const RayMemo* Remembered(const WorldState& state, const RayKey& key, const Ray& ray) {
  for (const RayMemo& memo : state.rayMemos) {
    if (!key.Asks(memo)) continue;
    // With the same world revision the answer stands as it is. Otherwise the trees are walked
    // again to compare candidates, which still saves the shape tests.
    if (memo.revision == state.revision) return &memo;
    RayLeafCheck check(state, ray, key.mask, memo);
    WalkRay(state, ray, check);
    return check.Same() ? &memo : nullptr;
  }
  return nullptr;
}

// The memo this ray's cast is noted in: its own earlier one, or the oldest.
RayMemo& Remember(const WorldState& state, const RayKey& key) {
  RayMemo* memo = nullptr;
  // A memo found here has already failed the check in Remembered. Writing over it keeps one valid
  // memo per question.
  for (RayMemo& m : state.rayMemos)
    if (key.Asks(m)) memo = &m;
  if (!memo) {
    // Slots are handed out in turn and start over after the last one.
    memo = &state.rayMemos[state.nextRayMemo];
    state.nextRayMemo = (state.nextRayMemo + 1) % state.rayMemos.size();
  }
  memo->valid = false;  // until the cast is done
  memo->all = key.all;
  memo->revision = state.revision;
  memo->origin = key.origin;
  memo->direction = key.direction;
  memo->maxDistance = key.maxDistance;
  memo->mask = key.mask.bits;
  memo->capacity = key.capacity;
  memo->candidateCount = 0;
  memo->count = 0;
  return *memo;
}

// Reduces a contact test to yes or no. Bullet can also report points that are still slightly
// apart, with a positive distance; those do not count as touching.
class TouchCallback final : public btCollisionWorld::ContactResultCallback {
 public:
  // OverlapCollector has already filtered the object, so no second test is needed.
  bool needsCollision(btBroadphaseProxy*) const override { return true; }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (point.getDistance() <= 0) touching = true;
    return 0;
  }
  bool touching = false;
};

// Walks the broadphase leaves whose boxes meet the query's box, and tests each candidate
// against the query shape for real.
class OverlapCollector final : public btDbvt::ICollide {
 public:
  OverlapCollector(WorldState& state, btCollisionObject& query, LayerMask mask,
                   std::span<ColliderId> out)
      : state(state), query(query), mask(mask), out(out) {}

  void Process(const btDbvtNode* leaf) override {
    // The walk cannot be stopped from here, so once the buffer is full the remaining leaves return
    // at once. Results come in tree order, not by distance.
    if (count >= int(out.size())) return;
    auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    // No ray start is given: a collider that encloses the query volume should be found.
    if (!state.PassesQuery(object, mask)) return;
    TouchCallback touch;
    // Meeting boxes only make a candidate; this tests the two shapes themselves.
    state.world.contactPairTest(&query, object, touch);
    if (touch.touching) out[count++] = state.IdOf(object);
  }

  int Count() const { return count; }

 private:
  WorldState& state;
  btCollisionObject& query;
  LayerMask mask;
  std::span<ColliderId> out;
  int count = 0;
};

// Shared by the box and sphere queries. The query object lives on the stack and is not added to
// the world, so it cannot find itself, and the shape need only last for the call.
int Overlap(WorldState& state, btCollisionShape& shape, const btTransform& transform,
            LayerMask mask, std::span<ColliderId> out) {
  if (out.empty() || mask.bits == 0) return 0;
  btCollisionObject query;
  query.setCollisionShape(&shape);
  query.setWorldTransform(transform);
  btVector3 min, max;
  shape.getAabb(transform, min, max);
  const btDbvtVolume bounds = btDbvtVolume::FromMM(min, max);
  OverlapCollector collector(state, query, mask, out);
  // The broadphase keeps moving and resting proxies in two trees.
  for (btDbvt& tree : state.broadphase.m_sets) {
    // The stack is kept in the world state and reused between queries, so a warm query need not
    // allocate one.
    if (tree.m_root) tree.collideTVNoStackAlloc(tree.m_root, bounds, state.queryStack, collector);
  }
  return collector.Count();
}

}  // namespace

// Tries the memos first and casts only if none still holds. The cast then fills a memo as it goes,
// which becomes valid only after the walk.
std::optional<PhysicsRayHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction,
                                                   float maxDistance, LayerMask mask) const {
  const std::optional<Ray> ray = MakeRay(origin, direction, maxDistance);
  if (!ray || mask.bits == 0) return std::nullopt;
  const RayKey key{false, origin, direction, maxDistance, mask, 0};
  if (const RayMemo* memo = Remembered(*state, key, *ray)) {
    // A miss is remembered as well, as a memo with no hits.
    if (memo->count == 0) return std::nullopt;
    return memo->hits[0];
  }
  RayMemo& memo = Remember(*state, key);
  NearestRayCallback callback(*state, *ray, mask);
  RayLeafTest test(*state, *ray, callback, &memo);
  WalkRay(*state, *ray, test);
  // A ray starting on a surface stops the walk there; what it would meet after is not known.
  memo.valid = test.NotedAll() && callback.m_closestHitFraction != btScalar(0);
  // The memo's count is still 0 here, which is the right record of a miss.
  if (!callback.hasHit()) return std::nullopt;
  PhysicsRayHit hit;
  hit.point = ToVec3(callback.m_hitPointWorld);
  hit.normal = UnitNormal(callback.m_hitNormalWorld);
  hit.distance = callback.m_closestHitFraction * ray->length;
  hit.collider = state->IdOf(callback.m_collisionObject);
  memo.hits[0] = hit;
  memo.count = 1;
  return hit;
}

int PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                             LayerMask mask, std::span<PhysicsRayHit> hits) const {
  const std::optional<Ray> ray = MakeRay(origin, direction, maxDistance);
  if (!ray || mask.bits == 0 || hits.empty()) return 0;
  const RayKey key{true, origin, direction, maxDistance, mask, hits.size()};
  if (const RayMemo* memo = Remembered(*state, key, *ray)) {
    // The capacity in the key matched, so the remembered hits fit the caller's buffer.
    std::copy_n(memo->hits.begin(), memo->count, hits.begin());
    return memo->count;
  }
  RayMemo& memo = Remember(*state, key);
  // Hits are collected straight into the caller's buffer and copied to the memo afterwards.
  AllHitsCallback callback(*state, *ray, mask, hits);
  RayLeafTest test(*state, *ray, callback, &memo);
  WalkRay(*state, *ray, test);
  const int count = callback.Count();
  // With too many candidates or hits the memo stays invalid, and the same cast runs in full next
  // time. The caller's result is complete either way.
  if (test.NotedAll() && count <= RayMemo::kMaxHits) {
    std::copy_n(hits.begin(), count, memo.hits.begin());
    memo.count = count;
    memo.valid = true;
  }
  return count;
}

std::optional<PhysicsRayHit> PhysicsWorld::RaycastCollider(ColliderId id, const Vec3& origin,
                                                           const Vec3& direction,
                                                           float maxDistance) const {
  const ColliderSlot& slot = state->Slot(id);
  const std::optional<Ray> ray = MakeRay(origin, direction, maxDistance);
  // The enabled test and the rule about a collider holding the origin are applied here by hand,
  // since this cast does not go through PassesQuery.
  if (!ray || !slot.enabled || state->HoldsPoint(slot, ray->from)) return std::nullopt;
  btCollisionWorld::ClosestRayResultCallback callback(ray->from, ray->to);
  btTransform from;
  btTransform to;
  from.setIdentity();
  to.setIdentity();
  from.setOrigin(ray->from);
  to.setOrigin(ray->to);
  // Tests the one shape directly, without the broadphase, a layer mask or a memo.
  btCollisionWorld::rayTestSingle(from, to, slot.object.get(), slot.collisionShape.get(),
                                  slot.object->getWorldTransform(), callback);
  if (!callback.hasHit()) return std::nullopt;
  PhysicsRayHit hit;
  hit.point = ToVec3(callback.m_hitPointWorld);
  hit.normal = UnitNormal(callback.m_hitNormalWorld);
  hit.distance = callback.m_closestHitFraction * ray->length;
  hit.collider = id;
  return hit;
}

int PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                             LayerMask mask, std::span<ColliderId> out) const {
  // Negative extents count as positive and flat ones get a little thickness: (2, -1, 0) becomes
  // (2, 1, 0.0001).
  const Vec3 half = glm::max(glm::abs(halfExtents), Vec3(1e-4f));
  btBoxShape box(ToBt(half));
  // Bullet's default margin could be larger than a thin box, so the margin is chosen from the half
  // extents.
  box.setMargin(detail::BoxMarginFor(half));
  // The rotation is normalized first, so a quaternion that has drifted from unit length still
  // gives a pure rotation.
  return Overlap(*state, box, detail::ToBt(center, glm::normalize(rotation)), mask, out);
}

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                std::span<ColliderId> out) const {
  // The radius is treated like the box extents: -3 becomes 3, and 0 becomes 0.0001.
  btSphereShape sphere(std::max(std::abs(radius), 1e-4f));
  return Overlap(*state, sphere, detail::ToBt(center, Quat(1, 0, 0, 0)), mask, out);
}

}  // namespace engine
