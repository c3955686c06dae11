/*
 * Mirrors game colliders into the physics world and turns what it reports back into transforms,
 * callbacks and query hits. Each collider carries the pose, scale, layer and pose version last
 * agreed with physics; comparing against these tells a move by game code from one the simulation
 * wrote. AddCollider comes first in a collider's life, handing out the id and registry index that
 * later calls rely on, and RemoveCollider takes it out again. Bind settles which collider moves as
 * a Rigidbody's own and which trail it as kinematic bodies. Ids coming back from physics pass
 * through ColliderOf, so components that are gone drop out.
 */
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>

#include "platform/engine/Asset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionListener.h"
#include "platform/physics/PhysicsLayerSettings.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
namespace {

// The nearest body on the object or above it, skipping one that is leaving.
Rigidbody* NearestBody(const GameObject& object, const Rigidbody* leaving) {
  // Starts at the object itself, so its own body wins over one on a parent; nested bodies thus
  // split a hierarchy between them.
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    for (const auto& component : t->GetGameObject().Components()) {
      auto* body = dynamic_cast<Rigidbody*>(component.get());
      if (body && body != leaving && !body->IsDestroyed()) return body;
    }
  }
  return nullptr;
}

// The collider a body simulates: the first one on its own object that is in the world.
Collider* PrimaryCollider(const Rigidbody& body) {
  // Component order decides. A collider with a null id is not in physics, so the next one in the
  // list is considered.
  for (const auto& component : body.GetGameObject().Components()) {
    auto* collider = dynamic_cast<Collider*>(component.get());
    if (collider && !collider->IsDestroyed() && !collider->PhysicsId().IsNull()) return collider;
  }
  return nullptr;
}

// The component count is read afresh on each turn, so a listener appended during the pass is
// called in the same pass.
template <class Call>
void ForEachListener(GameObject& object, const Call& call) {
  if (!object.ActiveInHierarchy()) return;
  // By index: a listener may add components while it is called.
  for (size_t i = 0; i < object.Components().size(); ++i) {
    Component* component = object.Components()[i].get();
    if (component->IsDestroyed()) continue;
    if (auto* listener = dynamic_cast<CollisionListener*>(component)) call(*listener);
  }
}

}  // namespace

PhysicsSystem::PhysicsSystem(World& world) {
  lastFixedStep = world.GetTime().fixedDeltaTime;
  physics.SetFixedStep(lastFixedStep);
  if (const auto* layers = Assets::TryLoad<PhysicsLayerSettings>("PhysicsLayers")) layers->Apply();
  colliders.reserve(256);
}

PhysicsSystem::~PhysicsSystem() {
  // The world tears its objects down before its systems; anything left must not call back.
  for (Collider* collider : colliders) collider->system = nullptr;
}

// --- Frame ---

void PhysicsSystem::EarlyUpdate(World& world) {
  // Each FixedUpdate takes its step off again, so by Update this holds the time since the last
  // step: with a 0.02 s step, a 0.05 s frame that runs two steps leaves 0.01.
  pendingTime += world.GetTime().deltaTime;
  SyncTransforms();
}

void PhysicsSystem::FixedUpdate(World&, float fixedDeltaTime) {
  pendingTime -= fixedDeltaTime;
  // PhysicsWorld::Step runs as many steps as fit its own step length, so the two lengths must
  // agree for one FixedUpdate to advance the simulation once.
  if (fixedDeltaTime != lastFixedStep) {
    lastFixedStep = fixedDeltaTime;
    physics.SetFixedStep(fixedDeltaTime);
  }
  SyncTransforms();  // Start steps may have moved things since the frame began
  physics.Step(fixedDeltaTime);
  // Only dynamic bodies are written back; a world of walkers and standing things has none.
  if (physics.DynamicBodyCount() > 0) {
    for (size_t i = 0; i < colliders.size(); ++i) {
      Collider& collider = *colliders[i];
      // Static and kinematic colliders follow their transforms, so writing them back would reverse
      // the flow.
      if (collider.IsActiveAndEnabled() && physics.IsDynamic(collider.id)) {
        WriteBack(collider, physics.GetPosition(collider.id), physics.GetRotation(collider.id));
      }
    }
  }
  // Comes after the write-back, so listeners find the transforms where the step left them.
  DispatchEvents();
}

void PhysicsSystem::Update(World&) {
  // The world drops the rest of a long stall; so does this mirror of its clock.
  if (pendingTime < 0 || pendingTime >= lastFixedStep) pendingTime = 0;
  // With 0.01 s pending and a 0.02 s step alpha is 0.5, so a body that went from height 2 to 3 is
  // shown at 2.5, trailing the simulation by half a step.
  const float alpha = float(pendingTime / lastFixedStep);
  if (physics.DynamicBodyCount() == 0) return;  // only dynamic bodies interpolate
  for (Collider* collider : colliders) {
    if (!collider->IsActiveAndEnabled() || !physics.IsDynamic(collider->id) ||
        !physics.GetBodyDesc(collider->id).interpolate) {
      continue;
    }
    Vec3 previousPosition;
    Quat previousRotation;
    physics.GetPreviousPose(collider->id, previousPosition, previousRotation);
    WriteBack(*collider, math::Lerp(previousPosition, physics.GetPosition(collider->id), alpha),
              math::Slerp(previousRotation, physics.GetRotation(collider->id), alpha));
  }
}

// Records the written pose as already synced. Otherwise SyncCollider would push it back, which for
// a dynamic body is a teleport: SetPose would wipe the previous pose and, after a blend, drag the
// body back to where it was drawn.
void PhysicsSystem::WriteBack(Collider& collider, const Vec3& position, const Quat& rotation) {
  Transform& transform = collider.GetTransform();
  transform.SetPositionAndRotation(position, rotation);
  // What the transform reports, not what was written: a parent's rounding must not read as a
  // move by game code next step.
  collider.syncedPosition = transform.Position();
  collider.syncedRotation = transform.Rotation();
  // Read after the write, which itself changes the version.
  collider.syncedPoseVersion = transform.WorldPoseVersion();
}

void PhysicsSystem::SyncTransforms() {
  for (Collider* collider : colliders) {
    if (collider->IsActiveAndEnabled()) SyncCollider(*collider);
  }
}

// Works in two stages: the version check rules out untouched transforms cheaply, then values are
// compared, so a write that left the pose the same does not reach physics as a teleport.
void PhysicsSystem::SyncCollider(const Collider& collider) {
  if (collider.id.IsNull()) return;
  const Transform& transform = collider.GetTransform();
  // Unchanged when nothing on it or above it was written since the last push.
  const uint64_t version = transform.WorldPoseVersion();
  const bool maybeMoved = version != collider.syncedPoseVersion;
  collider.syncedPoseVersion = version;
  if (maybeMoved) {
    const Vec3 scale = transform.LossyScale();
    if (scale != collider.syncedScale) {
      physics.SetScale(collider.id, scale);
      collider.syncedScale = scale;
    }
  }
  // A layer change does not show in the pose version, so it is compared on each call, moved or
  // not.
  const int layer = collider.GetGameObject().Layer();
  if (layer != collider.syncedLayer) {
    physics.SetLayer(collider.id, layer);
    collider.syncedLayer = layer;
  }
  if (!maybeMoved) return;
  const Vec3 position = transform.Position();
  const Quat rotation = transform.Rotation();
  if (position != collider.syncedPosition || rotation != collider.syncedRotation) {
    physics.SetPose(collider.id, position, rotation);
    collider.syncedPosition = position;
    collider.syncedRotation = rotation;
  }
}

// --- Contacts ---

void PhysicsSystem::DispatchEvents() {
  // Both sides are looked up again before each call: a listener may destroy either.
  for (const PhysicsCollisionEvent& event : physics.CollisionEvents()) {
    Collider* a = ColliderOf(event.a);
    Collider* b = ColliderOf(event.b);
    if (a && b) DispatchCollision(*a, *b, event, true);
    a = ColliderOf(event.a);
    b = ColliderOf(event.b);
    if (a && b) DispatchCollision(*b, *a, event, false);
  }
  for (const PhysicsTriggerEvent& event : physics.TriggerEvents()) {
    Collider* a = ColliderOf(event.a);
    Collider* b = ColliderOf(event.b);
    if (a && b) DispatchTrigger(*a, *b, event.entered);
    a = ColliderOf(event.a);
    b = ColliderOf(event.b);
    if (a && b) DispatchTrigger(*b, *a, event.entered);
  }
}

// The event is stored from a's point of view, so for b the velocity and normals are negated. If a
// drops onto b at 5 m/s, a hears (0, -5, 0) with normal (0, 1, 0), while b hears (0, 5, 0) with
// normal (0, -1, 0).
void PhysicsSystem::DispatchCollision(Collider& self, Collider& other,
                                      const PhysicsCollisionEvent& event, bool selfIsA) {
  Collision collision;
  collision.collider = &other;
  collision.rigidbody = other.AttachedRigidbody();
  collision.gameObject = &other.GetGameObject();
  collision.relativeVelocity = selfIsA ? event.relativeVelocity : -event.relativeVelocity;
  collision.contactCount = event.contactCount;
  for (int i = 0; i < event.contactCount; ++i) {
    const PhysicsContact& contact = event.contacts[size_t(i)];
    collision.contacts[size_t(i)] = {contact.point, selfIsA ? contact.normal : -contact.normal,
                                     contact.separation, &self, &other};
  }
  ForEachListener(self.GetGameObject(),
                  [&](CollisionListener& listener) { listener.OnCollisionEnter(collision); });
}

void PhysicsSystem::DispatchTrigger(Collider& self, Collider& other, bool entered) {
  // Resolved anew for each listener; once the other collider is gone, the remaining listeners on
  // this object are not called.
  const Ref<Collider> keep(&other);
  ForEachListener(self.GetGameObject(), [&](CollisionListener& listener) {
    Collider* target = keep.Get();  // an earlier listener may have destroyed it
    if (!target) return;
    if (entered) {
      listener.OnTriggerEnter(*target);
    } else {
      listener.OnTriggerExit(*target);
    }
  });
}

// --- Queries ---

Collider* PhysicsSystem::ColliderOf(ColliderId id) const {
  // A stale id has to be turned away first, because GetUserData expects a live slot.
  if (!physics.IsValid(id)) return nullptr;
  const uint64_t key = physics.GetUserData(id);
  // Undoes the packing of the handle id stored by AddCollider, low half first: 0x0000000300000007
  // becomes {7, 3}. It must stay in step with that layout.
  const Handle handle{uint32_t(key & 0xFFFFFFFFu), uint32_t(key >> 32)};
  return dynamic_cast<Collider*>(Object::Resolve(handle));
}

std::optional<RaycastHit> PhysicsSystem::Raycast(const Vec3& origin, const Vec3& direction,
                                                 float maxDistance, LayerMask mask) const {
  const auto hit = physics.Raycast(origin, direction, maxDistance, mask);
  if (!hit) return std::nullopt;
  Collider* collider = ColliderOf(hit->collider);
  // A hit whose component is gone counts as a miss; the ray is not carried on to what lies behind
  // it.
  if (!collider) return std::nullopt;
  return RaycastHit{hit->point, hit->normal, hit->distance, collider};
}

int PhysicsSystem::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                              LayerMask mask, std::span<RaycastHit> hits) const {
  // The buffer only grows, but the span handed on is cut to the caller's size, so a larger earlier
  // query does not raise the limit of this one.
  if (rayScratch.size() < hits.size()) rayScratch.resize(hits.size());
  const int found = physics.RaycastAll(origin, direction, maxDistance, mask,
                                       std::span(rayScratch.data(), hits.size()));
  int count = 0;
  for (int i = 0; i < found; ++i) {
    const PhysicsRayHit& hit = rayScratch[size_t(i)];
    // Hits without a component are closed up in order: if the second of three is gone, the first
    // and third land at 0 and 1 and the result is 2.
    if (Collider* collider = ColliderOf(hit.collider)) {
      hits[size_t(count++)] = {hit.point, hit.normal, hit.distance, collider};
    }
  }
  return count;
}

int PhysicsSystem::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                              LayerMask mask, std::span<Collider*> results) const {
  if (overlapScratch.size() < results.size()) overlapScratch.resize(results.size());
  const int found = physics.OverlapBox(center, halfExtents, rotation, mask,
                                       std::span(overlapScratch.data(), results.size()));
  int count = 0;
  for (int i = 0; i < found; ++i) {
    if (Collider* collider = ColliderOf(overlapScratch[size_t(i)]))
      results[size_t(count++)] = collider;
  }
  return count;
}

int PhysicsSystem::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                 std::span<Collider*> results) const {
  // Shares its buffer with OverlapBox, which works because both translate the ids before
  // returning.
  if (overlapScratch.size() < results.size()) overlapScratch.resize(results.size());
  const int found =
      physics.OverlapSphere(center, radius, mask, std::span(overlapScratch.data(), results.size()));
  int count = 0;
  for (int i = 0; i < found; ++i) {
    if (Collider* collider = ColliderOf(overlapScratch[size_t(i)]))
      results[size_t(count++)] = collider;
  }
  return count;
}

void PhysicsSystem::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  // A collider not yet added, or already removed, makes this a no-op; the request is not kept for
  // later.
  if (!physics.IsValid(a.id) || !physics.IsValid(b.id)) return;
  physics.IgnoreCollision(a.id, b.id, ignore);
}

// --- Colliders and bodies ---

void PhysicsSystem::AddCollider(Collider& collider) {
  const Transform& transform = collider.GetTransform();
  ColliderDesc desc;
  desc.shape = collider.DescribeShape();
  desc.layer = collider.GetGameObject().Layer();
  desc.enabled = false;  // OnEnable, which follows, puts it in
  desc.isTrigger = collider.isTrigger;
  desc.position = transform.Position();
  desc.rotation = transform.Rotation();
  desc.scale = transform.LossyScale();
  desc.userData = collider.GetHandle().Id();
  collider.system = this;
  collider.id = physics.CreateCollider(desc);
  // Seeded with what CreateCollider was given, so the first SyncCollider pushes only what changed
  // since.
  collider.syncedPosition = desc.position;
  collider.syncedRotation = desc.rotation;
  collider.syncedScale = desc.scale;
  collider.syncedLayer = desc.layer;
  collider.syncedPoseVersion = transform.WorldPoseVersion();
  collider.registryIndex = colliders.size();
  colliders.push_back(&collider);
  // The newcomer may become the body's own collider or a follower, so the whole body is bound
  // again.
  if (Rigidbody* body = NearestBody(collider.GetGameObject(), nullptr)) BindBody(*body);
}

void PhysicsSystem::RemoveCollider(Collider& collider) {
  if (collider.id.IsNull()) return;
  Rigidbody* body = NearestBody(collider.GetGameObject(), nullptr);
  physics.DestroyCollider(collider.id);
  collider.id = {};
  collider.system = nullptr;
  // The last entry fills the gap, so removal needs no search or shifting: taking out index 1 of 4
  // moves the entry at 3 to 1. Its registryIndex must follow, or its own removal would hit the
  // wrong entry.
  Collider* last = colliders.back();
  colliders[collider.registryIndex] = last;
  last->registryIndex = collider.registryIndex;
  colliders.pop_back();
  // The id is already cleared here, so rebinding passes over this collider.
  if (body && body->simulated == &collider) {
    body->simulated = nullptr;
    BindBody(*body);  // the next collider on its object takes over, if any
  }
}

void PhysicsSystem::SetColliderEnabled(Collider& collider, bool enabled) {
  if (collider.id.IsNull()) return;
  // SyncTransforms skips inactive colliders, so the pose, scale or layer may have changed unseen
  // while this one was off.
  if (enabled) SyncCollider(collider);
  physics.SetEnabled(collider.id, enabled);
}

// Visits the colliders below the body because any of them may change hands. Each looks up its
// nearest body itself, so one under a nested Rigidbody stays with that. When the body is itself
// the leaving one, its colliders pass to the next body above, or lose theirs if there is none.
void PhysicsSystem::BindBody(Rigidbody& body, const Rigidbody* leaving) {
  body.system = this;
  if (&body == leaving || body.simulated == nullptr || body.simulated->IsDestroyed()) {
    body.simulated = nullptr;
  }
  std::vector<Collider*> under;
  body.GetGameObject().GetComponentsInChildren<Collider>(under, true);
  for (Collider* collider : under) {
    if (!collider->id.IsNull()) Bind(*collider, leaving);
  }
}

void PhysicsSystem::Bind(Collider& collider, const Rigidbody* leaving) {
  Rigidbody* body = NearestBody(collider.GetGameObject(), leaving);
  if (!body) {
    if (physics.HasBody(collider.id)) physics.DetachBody(collider.id);
    return;
  }
  Collider* primary = PrimaryCollider(*body);
  if (primary == &collider) {
    // AttachBody starts the body from the pose physics holds, so the transform's latest pose has
    // to be there first.
    SyncCollider(collider);
    physics.AttachBody(collider.id, body->Desc());
    body->simulated = &collider;
    return;
  }
  // A collider on a child object moves with its transform, not by simulation. Being kinematic also
  // keeps it out of the write-back, which would otherwise pull the child away from its parent.
  BodyDesc follower = body->Desc();
  follower.isKinematic = true;
  physics.AttachBody(collider.id, follower);
  // Without this the body would collide with its own parts. A body with no collider on its own
  // object has followers only and nothing to ignore.
  if (primary) physics.IgnoreCollision(collider.id, primary->id);
}

}  // namespace engine
