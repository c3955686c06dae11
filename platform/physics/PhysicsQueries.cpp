// PhysicsWorld's ray casts and overlap tests.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/ShapeBuilder.h"
#include "platform/physics/detail/WorldState.h"

namespace engine {

using detail::ColliderSlot;
using detail::RayMemo;
using detail::ToBt;
using detail::ToVec3;
using detail::WorldState;

namespace {

template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Bullet needs finite rays; the game's world is a few hundred metres across.
constexpr float kMaxRayLength = 10000.0f;

struct Ray {
  btVector3 from;
  btVector3 to;
  float length = 0;
};

std::optional<Ray> MakeRay(const Vec3& origin, const Vec3& direction, float maxDistance) {
  const float directionLength = glm::length(direction);
  if (!(directionLength > 1e-12f) || !(maxDistance > 0) || !std::isfinite(directionLength)) {
    return std::nullopt;
  }
  const float length = std::min(maxDistance, kMaxRayLength);
  const Vec3 unit = direction / directionLength;
  return Ray{ToBt(origin), ToBt(origin + unit * length), length};
}

Vec3 UnitNormal(const btVector3& normal) {
  const float length = normal.length();
  return length > 1e-12f ? ToVec3(normal / length) : Vec3(0.0f);
}

btVector3 WorldNormal(const btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) {
  if (normalInWorldSpace) return result.m_hitNormalLocal;
  return result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
}

class NearestRayCallback final : public btCollisionWorld::ClosestRayResultCallback {
 public:
  NearestRayCallback(const WorldState& state, const Ray& ray, LayerMask mask)
      : ClosestRayResultCallback(ray.from, ray.to), state(state), mask(mask) {}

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
  void Remove(int index) {
    std::copy(hits.begin() + index + 1, hits.begin() + count, hits.begin() + index);
    --count;
  }
  void Insert(const PhysicsRayHit& hit) {
    const int capacity = int(hits.size());
    if (capacity == 0) return;
    int at = count;
    while (at > 0 && hits[at - 1].distance > hit.distance) --at;
    if (at >= capacity) return;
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

// Bullet's own world ray walk builds a fresh traversal stack for every cast in thread-safe
// builds (Debian's is one). This walks the broadphase's two trees with the world's persistent
// stack instead, so a warm ray cast allocates nothing; each leaf is tested as Bullet does.
class RayLeafTest final : public btDbvt::ICollide {
 public:
  RayLeafTest(const Ray& ray, btCollisionWorld::RayResultCallback& callback) : callback(callback) {
    from.setIdentity();
    to.setIdentity();
    from.setOrigin(ray.from);
    to.setOrigin(ray.to);
  }
  void Process(const btDbvtNode* leaf) override {
    if (callback.m_closestHitFraction == btScalar(0)) return;
    auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
    if (!callback.needsCollision(proxy)) return;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    btCollisionWorld::rayTestSingle(from, to, object, object->getCollisionShape(),
                                    object->getWorldTransform(), callback);
  }

 private:
  btCollisionWorld::RayResultCallback& callback;
  btTransform from;
  btTransform to;
};

void RayTest(const WorldState& state, const Ray& ray,
             btCollisionWorld::RayResultCallback& callback) {
  const btVector3 direction = (ray.to - ray.from).normalized();
  const btVector3 inverse(direction[0] == 0 ? BT_LARGE_FLOAT : 1 / direction[0],
                          direction[1] == 0 ? BT_LARGE_FLOAT : 1 / direction[1],
                          direction[2] == 0 ? BT_LARGE_FLOAT : 1 / direction[2]);
  unsigned int signs[3] = {inverse[0] < 0, inverse[1] < 0, inverse[2] < 0};
  const btScalar lambdaMax = direction.dot(ray.to - ray.from);
  RayLeafTest test(ray, callback);
  const btVector3 noExtent(0, 0, 0);
  for (const btDbvt& tree : state.broadphase.m_sets)
    if (tree.m_root)
      tree.rayTestInternal(tree.m_root, ray.from, ray.to, inverse, signs, lambdaMax, noExtent,
                           noExtent, state.queryStack, test);
}

class TouchCallback final : public btCollisionWorld::ContactResultCallback {
 public:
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
    if (count >= int(out.size())) return;
    auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!state.PassesQuery(object, mask)) return;
    TouchCallback touch;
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
    if (tree.m_root) tree.collideTVNoStackAlloc(tree.m_root, bounds, state.queryStack, collector);
  }
  return collector.Count();
}

}  // namespace

std::optional<PhysicsRayHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction,
                                                   float maxDistance, LayerMask mask) const {
  const std::optional<Ray> ray = MakeRay(origin, direction, maxDistance);
  if (!ray || mask.bits == 0) return std::nullopt;
  NearestRayCallback callback(*state, *ray, mask);
  RayTest(*state, *ray, callback);
  if (!callback.hasHit()) return std::nullopt;
  PhysicsRayHit hit;
  hit.point = ToVec3(callback.m_hitPointWorld);
  hit.normal = UnitNormal(callback.m_hitNormalWorld);
  hit.distance = callback.m_closestHitFraction * ray->length;
  hit.collider = state->IdOf(callback.m_collisionObject);
  return hit;
}

int PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                             LayerMask mask, std::span<PhysicsRayHit> hits) const {
  RayMemo& memo = state->lastRayAll;
  if (memo.valid && memo.revision == state->revision && SameBits(memo.origin, origin) &&
      SameBits(memo.direction, direction) && SameBits(memo.maxDistance, maxDistance) &&
      memo.mask == mask.bits && memo.capacity == hits.size()) {
    std::copy_n(memo.hits.begin(), memo.count, hits.begin());
    return memo.count;
  }
  const std::optional<Ray> ray = MakeRay(origin, direction, maxDistance);
  if (!ray || mask.bits == 0 || hits.empty()) return 0;
  AllHitsCallback callback(*state, *ray, mask, hits);
  RayTest(*state, *ray, callback);
  const int count = callback.Count();
  memo = {true, state->revision, origin, direction, maxDistance, mask.bits, hits.size(), count,
          std::move(memo.hits)};
  memo.hits.assign(hits.begin(), hits.begin() + count);
  return count;
}

std::optional<PhysicsRayHit> PhysicsWorld::RaycastCollider(ColliderId id, const Vec3& origin,
                                                           const Vec3& direction,
                                                           float maxDistance) const {
  const ColliderSlot& slot = state->Slot(id);
  const std::optional<Ray> ray = MakeRay(origin, direction, maxDistance);
  if (!ray || !slot.enabled || state->HoldsPoint(slot, ray->from)) return std::nullopt;
  btCollisionWorld::ClosestRayResultCallback callback(ray->from, ray->to);
  btTransform from;
  btTransform to;
  from.setIdentity();
  to.setIdentity();
  from.setOrigin(ray->from);
  to.setOrigin(ray->to);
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
  const Vec3 half = glm::max(glm::abs(halfExtents), Vec3(1e-4f));
  btBoxShape box(ToBt(half));
  box.setMargin(detail::BoxMarginFor(half));
  return Overlap(*state, box, detail::ToBt(center, glm::normalize(rotation)), mask, out);
}

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                std::span<ColliderId> out) const {
  btSphereShape sphere(std::max(std::abs(radius), 1e-4f));
  return Overlap(*state, sphere, detail::ToBt(center, Quat(1, 0, 0, 0)), mask, out);
}

}  // namespace engine
