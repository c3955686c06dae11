/*
 * Runs a Bullet world through reusable slots, one per collider, named by index and generation.
 * Each slot owns a btRigidBody from the start, and its motion (static, kinematic or dynamic)
 * decides how it takes part, so gaining or losing a body changes the motion and not the object.
 * Changes that affect which pairs may meet end in Unlink and Link, or Relink, so pairs are formed
 * again under the new filter. Step spends accumulated time in fixed steps, noting poses and
 * velocities before each and collecting contacts after it. Setters and Step begin with
 * state->Changed(), a pattern new ones should keep.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/ShapeBuilder.h"
#include "platform/physics/detail/WorldState.h"

namespace engine {

using detail::ColliderSlot;
using detail::Motion;
using detail::ToBt;
using detail::ToVec3;

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings)
    : state(std::make_unique<detail::WorldState>(settings)) {
  // The raw settings go through the same limits as later changes. A step count below 1 would keep
  // Step from ever simulating.
  SetFixedStep(settings.fixedStep);
  state->settings.maxStepsPerFrame = std::max(1, settings.maxStepsPerFrame);
}

// Defined here, where WorldState is a complete type, as deleting it requires.
PhysicsWorld::~PhysicsWorld() = default;

const PhysicsSettings& PhysicsWorld::Settings() const {
  return state->settings;
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
  state->Changed();
  state->settings.gravity = gravity;
  state->world.setGravity(ToBt(gravity));
  // Bullet keeps gravity on each body, so the new value is handed out one by one. Sleeping bodies
  // are woken, or they would hang where they are until something touched them.
  for (ColliderSlot& slot : state->slots) {
    if (slot.alive && slot.motion == Motion::Dynamic && slot.body.useGravity) {
      slot.object->setGravity(ToBt(gravity));
      slot.object->activate(true);
    }
  }
}

void PhysicsWorld::SetFixedStep(float seconds) {
  state->Changed();
  // Step divides time by this, so it must stay positive and finite: 0 or -1 becomes 0.001, while
  // NaN or infinity becomes 0.02.
  state->settings.fixedStep = std::isfinite(seconds) ? std::max(seconds, 0.001f) : 0.02f;
}

// --- Colliders ---

ColliderId PhysicsWorld::CreateCollider(const ColliderDesc& desc) {
  state->Changed();
  uint32_t index;
  if (!state->freeSlots.empty()) {
    index = state->freeSlots.back();
    state->freeSlots.pop_back();
  } else {
    index = uint32_t(state->slots.size());
    state->slots.emplace_back();
  }
  ColliderSlot& slot = state->slots[index];
  // A reused slot still holds the last collider's values, so they are overwritten here. The
  // generation is left alone, since DestroyCollider has already moved it on.
  slot.alive = true;
  slot.shape = desc.shape;
  slot.layer = std::clamp(desc.layer, 0, 31);
  slot.enabled = desc.enabled;
  slot.isTrigger = desc.isTrigger;
  slot.userData = desc.userData;
  slot.position = desc.position;
  slot.rotation = desc.rotation;
  slot.scale = desc.scale;
  slot.hasBody = false;
  slot.body = {};
  slot.motion = Motion::Static;
  // Starting both poses equal keeps a first blend from sweeping in from a stale place.
  slot.previousPosition = desc.position;
  slot.previousRotation = desc.rotation;
  slot.velocityBeforeStep = Vec3(0.0f);
  slot.ignored.clear();

  detail::BuiltShape built = detail::BuildShape(slot.shape, slot.scale);
  slot.collisionShape = std::move(built.shape);
  slot.shapeOffset = built.offset;
  // Mass 0 makes the body static in Bullet; ApplyMotion below settles the real motion. The body
  // only borrows the shape, so the slot has to keep it alive as long as the body.
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, slot.collisionShape.get());
  slot.object = std::make_unique<btRigidBody>(info);
  slot.object->setUserIndex(int(index));
  state->ApplyMotion(slot);
  state->PlaceObject(slot);
  // Linked last, so the body enters the world with its motion and pose already settled.
  state->Link(slot);
  ++state->liveCount;
  return slot.Id(index);
}

void PhysicsWorld::DestroyCollider(ColliderId id) {
  state->Changed();
  if (!state->IsValid(id)) return;  // destroying twice is harmless
  ColliderSlot& slot = state->Slot(id);
  // Ignore lists are kept on both sides, so the partners must forget this id too. The loop edits
  // only their lists, never the one it walks, because a collider cannot ignore itself.
  for (ColliderId other : slot.ignored) {
    if (state->IsValid(other)) std::erase(state->Slot(other).ignored, id);
  }
  // The Bullet world refers to the body by plain pointer, so it is taken out before the body is
  // freed, and the body goes before the shape it borrows.
  state->Unlink(slot);
  if (slot.motion == Motion::Dynamic) --state->dynamicCount;
  slot.object.reset();
  slot.collisionShape.reset();
  slot.shape = BoxShape{};  // frees a heightfield's heights
  slot.ignored.clear();
  slot.alive = false;
  // Makes ids handed out earlier fail IsValid, even once the slot is used again. On wrapping from
  // 0xFFFFFFFF to 0 it skips to 1, because generation 0 means a null id.
  ++slot.generation;
  if (slot.generation == 0) slot.generation = 1;
  state->freeSlots.push_back(id.index);
  --state->liveCount;
}

bool PhysicsWorld::IsValid(ColliderId id) const {
  return state->IsValid(id);
}
int PhysicsWorld::ColliderCount() const {
  return state->liveCount;
}
int PhysicsWorld::DynamicBodyCount() const {
  return state->dynamicCount;
}

int PhysicsWorld::NarrowPhasePairCount() const {
  // Counts pairs whose bounding boxes overlap, whether or not the shapes touch.
  return state->broadphase.getOverlappingPairCache()->getNumOverlappingPairs();
}

void PhysicsWorld::SetShape(ColliderId id, const ColliderShape& shape) {
  state->Changed();
  ColliderSlot& slot = state->Slot(id);
  // The unscaled description is kept, so a later SetScale rebuilds from it instead of scaling an
  // already scaled shape.
  slot.shape = shape;
  state->RebuildShape(slot);
}

const ColliderShape& PhysicsWorld::GetShape(ColliderId id) const {
  return state->Slot(id).shape;
}

void PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
  state->Changed();
  ColliderSlot& slot = state->Slot(id);
  // Returning early keeps an enabled collider from being linked a second time.
  if (slot.enabled == enabled) return;
  slot.enabled = enabled;
  if (enabled) {
    state->PlaceObject(slot);
    // Back in the world where it now is: a kinematic body does not sweep there from afar.
    slot.object->setInterpolationWorldTransform(slot.object->getWorldTransform());
    state->Link(slot);
  } else {
    state->Unlink(slot);
  }
}

bool PhysicsWorld::IsEnabled(ColliderId id) const {
  return state->Slot(id).enabled;
}

void PhysicsWorld::SetTrigger(ColliderId id, bool isTrigger) {
  state->Changed();
  ColliderSlot& slot = state->Slot(id);
  if (slot.isTrigger == isTrigger) return;
  slot.isTrigger = isTrigger;
  state->ApplyMotion(slot);
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
  return state->Slot(id).isTrigger;
}

void PhysicsWorld::SetLayer(ColliderId id, int layer) {
  state->Changed();
  ColliderSlot& slot = state->Slot(id);
  // Clamped before the comparison, so asking for layer 40 twice stores 31 once and then changes
  // nothing.
  layer = std::clamp(layer, 0, 31);
  if (slot.layer == layer) return;
  slot.layer = layer;
  state->Relink(slot);
}

int PhysicsWorld::GetLayer(ColliderId id) const {
  return state->Slot(id).layer;
}

void PhysicsWorld::SetUserData(ColliderId id, uint64_t userData) {
  state->Changed();
  state->Slot(id).userData = userData;
}

uint64_t PhysicsWorld::GetUserData(ColliderId id) const {
  return state->Slot(id).userData;
}

void PhysicsWorld::SetPose(ColliderId id, const Vec3& position, const Quat& rotation) {
  state->Changed();
  ColliderSlot& slot = state->Slot(id);
  slot.position = position;
  slot.rotation = rotation;
  if (slot.motion == Motion::Dynamic) {
    // A teleport: nothing to blend from.
    slot.previousPosition = position;
    slot.previousRotation = rotation;
  }
  state->PlaceObject(slot);
}

Vec3 PhysicsWorld::GetPosition(ColliderId id) const {
  Vec3 position;
  Quat rotation;
  // Step does not refresh the slot's own position for a dynamic body, so the pose has to be read
  // back from the simulation.
  state->ReadBackPose(state->Slot(id), position, rotation);
  return position;
}

Quat PhysicsWorld::GetRotation(ColliderId id) const {
  Vec3 position;
  Quat rotation;
  state->ReadBackPose(state->Slot(id), position, rotation);
  return rotation;
}

void PhysicsWorld::SetScale(ColliderId id, const Vec3& lossyScale) {
  state->Changed();
  ColliderSlot& slot = state->Slot(id);
  if (slot.scale == lossyScale) return;
  // A dynamic body keeps its owner where it is while its shape origin moves.
  state->ReadBackPose(slot, slot.position, slot.rotation);
  slot.scale = lossyScale;
  state->RebuildShape(slot);
}

Vec3 PhysicsWorld::GetScale(ColliderId id) const {
  return state->Slot(id).scale;
}

// Worked out from the shape description and current pose, not from Bullet's own boxes, so a
// disabled collider has bounds too.
Aabb PhysicsWorld::GetBounds(ColliderId id) const {
  const ColliderSlot& slot = state->Slot(id);
  Vec3 position;
  Quat rotation;
  state->ReadBackPose(slot, position, rotation);
  return detail::ShapeBounds(slot.shape, position, rotation, slot.scale);
}

Aabb PhysicsWorld::ShapeBounds(const ColliderShape& shape, const Vec3& position,
                               const Quat& rotation, const Vec3& lossyScale) {
  return detail::ShapeBounds(shape, position, rotation, lossyScale);
}

void PhysicsWorld::IgnoreCollision(ColliderId a, ColliderId b, bool ignore) {
  state->Changed();
  if (a == b) return;
  ColliderSlot& slotA = state->Slot(a);
  ColliderSlot& slotB = state->Slot(b);
  // Besides saving a relink, this keeps duplicates out of the lists.
  if (IsIgnoringCollision(a, b) == ignore) return;
  if (ignore) {
    slotA.ignored.push_back(b);
    slotB.ignored.push_back(a);
  } else {
    std::erase(slotA.ignored, b);
    std::erase(slotB.ignored, a);
  }
  // Re-pairing one side is enough to drop (or rebuild) the pair under the new filter.
  state->Relink(slotA);
}

bool PhysicsWorld::IsIgnoringCollision(ColliderId a, ColliderId b) const {
  // Looking at one side is enough, since IgnoreCollision changes both lists together.
  const auto& ignored = state->Slot(a).ignored;
  state->Slot(b);  // checks b
  return std::find(ignored.begin(), ignored.end(), b) != ignored.end();
}

// --- Layers ---

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
  state->Changed();
  if (state->matrix.Collides(layerA, layerB) == collide) return;
  state->matrix.Set(layerA, layerB, collide);
  // Existing pairs were admitted under the old matrix, so colliders on either layer are paired
  // afresh.
  for (ColliderSlot& slot : state->slots) {
    if (slot.alive && (slot.layer == layerA || slot.layer == layerB)) state->Relink(slot);
  }
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
  return state->matrix.Collides(layerA, layerB);
}

// --- Bodies ---

void PhysicsWorld::AttachBody(ColliderId id, const BodyDesc& desc) {
  state->Changed();
  ColliderSlot& slot = state->Slot(id);
  Vec3 position;
  Quat rotation;
  // Read before the motion changes, because where the current pose comes from depends on it. A
  // body that was dynamic until now would otherwise snap back to the pose last set from outside.
  state->ReadBackPose(slot, position, rotation);
  slot.position = position;
  slot.rotation = rotation;
  slot.previousPosition = position;
  slot.previousRotation = rotation;
  slot.hasBody = true;
  slot.body = desc;
  state->Unlink(slot);  // the pair filter depends on having a body
  state->ApplyMotion(slot);
  state->PlaceObject(slot);
  // Bullet derives a kinematic body's velocity from the gap between this transform and the world
  // transform. Making them equal lets it start at rest instead of shoving whatever is near.
  slot.object->setInterpolationWorldTransform(slot.object->getWorldTransform());
  state->Link(slot);
}

void PhysicsWorld::DetachBody(ColliderId id) {
  state->Changed();
  ColliderSlot& slot = state->Slot(id);
  if (!slot.hasBody) return;
  // Leaves the collider where the simulation took it: a body placed at height 5 that fell to 0
  // becomes static at 0, not at 5.
  state->ReadBackPose(slot, slot.position, slot.rotation);
  slot.hasBody = false;
  slot.body = {};
  state->Unlink(slot);
  state->ApplyMotion(slot);
  state->PlaceObject(slot);
  state->Link(slot);
}

bool PhysicsWorld::HasBody(ColliderId id) const {
  return state->Slot(id).hasBody;
}

BodyDesc PhysicsWorld::GetBodyDesc(ColliderId id) const {
  return state->Slot(id).body;
}

void PhysicsWorld::SetKinematic(ColliderId id, bool isKinematic) {
  state->Changed();
  ColliderSlot& slot = state->Slot(id);
  if (!slot.hasBody || slot.body.isKinematic == isKinematic) return;
  state->ReadBackPose(slot, slot.position, slot.rotation);
  slot.body.isKinematic = isKinematic;
  state->ApplyMotion(slot);
  // A body released into the simulation starts at rest; the velocity it had from being moved by
  // hand is not carried over.
  if (slot.motion == Motion::Dynamic) {
    slot.object->setLinearVelocity(btVector3(0, 0, 0));
    slot.object->setAngularVelocity(btVector3(0, 0, 0));
  }
  state->PlaceObject(slot);
  slot.object->setInterpolationWorldTransform(slot.object->getWorldTransform());
}

bool PhysicsWorld::IsKinematic(ColliderId id) const {
  return state->Slot(id).motion == Motion::Kinematic;
}

bool PhysicsWorld::IsDynamic(ColliderId id) const {
  return state->Slot(id).motion == Motion::Dynamic;
}

void PhysicsWorld::SetMass(ColliderId id, float mass) {
  state->Changed();
  ColliderSlot& slot = state->Slot(id);
  // Bullet reads mass 0 as static, so a dynamic body must keep some mass. For other motions the
  // value is only stored.
  slot.body.mass = std::max(mass, 1e-7f);
  if (slot.motion == Motion::Dynamic) {
    btVector3 inertia;
    slot.collisionShape->calculateLocalInertia(slot.body.mass, inertia);
    slot.object->setMassProps(slot.body.mass, inertia);
    slot.object->updateInertiaTensor();
    // Bullet holds gravity as a force, mass included, so it is set again: at 9.81 m/s² downward,
    // going from 1 to 2 kg takes it from 9.81 to 19.62 N.
    if (slot.body.useGravity) slot.object->setGravity(ToBt(state->settings.gravity));
  }
}

void PhysicsWorld::SetUseGravity(ColliderId id, bool useGravity) {
  state->Changed();
  ColliderSlot& slot = state->Slot(id);
  if (slot.body.useGravity == useGravity) return;
  slot.body.useGravity = useGravity;
  // Carried across ApplyMotion, so switching gravity in mid-flight does not disturb the movement.
  const btVector3 velocity = slot.object->getLinearVelocity();
  const btVector3 spin = slot.object->getAngularVelocity();
  state->ApplyMotion(slot);
  slot.object->setLinearVelocity(velocity);
  slot.object->setAngularVelocity(spin);
}

void PhysicsWorld::SetDetectCollisions(ColliderId id, bool detect) {
  state->Changed();
  ColliderSlot& slot = state->Slot(id);
  if (slot.body.detectCollisions == detect) return;
  slot.body.detectCollisions = detect;
  if (slot.hasBody) state->Relink(slot);
}

void PhysicsWorld::SetInterpolate(ColliderId id, bool interpolate) {
  state->Changed();
  // Nothing in the simulation changes here; PhysicsSystem::Update reads the flag to decide whether
  // to blend.
  state->Slot(id).body.interpolate = interpolate;
}

void PhysicsWorld::SetVelocity(ColliderId id, const Vec3& velocity) {
  state->Changed();
  ColliderSlot& slot = state->Slot(id);
  // Static and kinematic colliders ignore the call without an error. For a dynamic one the wake-up
  // below matters, as Bullet does not move a sleeping body.
  if (slot.motion != Motion::Dynamic) return;
  slot.object->setLinearVelocity(ToBt(velocity));
  slot.object->activate(true);
}

Vec3 PhysicsWorld::GetVelocity(ColliderId id) const {
  const ColliderSlot& slot = state->Slot(id);
  return slot.motion == Motion::Static ? Vec3(0.0f) : ToVec3(slot.object->getLinearVelocity());
}

void PhysicsWorld::SetAngularVelocity(ColliderId id, const Vec3& radiansPerSecond) {
  state->Changed();
  ColliderSlot& slot = state->Slot(id);
  if (slot.motion != Motion::Dynamic) return;
  slot.object->setAngularVelocity(ToBt(radiansPerSecond));
  slot.object->activate(true);
}

Vec3 PhysicsWorld::GetAngularVelocity(ColliderId id) const {
  const ColliderSlot& slot = state->Slot(id);
  return slot.motion == Motion::Static ? Vec3(0.0f) : ToVec3(slot.object->getAngularVelocity());
}

void PhysicsWorld::AddForce(ColliderId id, const Vec3& force, ForceMode mode) {
  state->Changed();
  ColliderSlot& slot = state->Slot(id);
  if (slot.motion != Motion::Dynamic) return;
  // On a 2 kg body, an impulse of 10 adds 5 m/s at once, while a force of 10 over one 0.02 s step
  // adds 0.1 m/s.
  if (mode == ForceMode::Impulse) {
    slot.object->applyCentralImpulse(ToBt(force));
  } else {
    slot.object->applyCentralForce(ToBt(force));
  }
  slot.object->activate(true);
}

// --- Simulation ---

int PhysicsWorld::Step(float scaledDeltaTime) {
  state->Changed();
  // Cleared before the early return below, so a call that runs no step does not leave old events
  // to be reported twice.
  state->contacts.ClearEvents();
  // Written as a negated comparison so that NaN is turned away along with zero and negative time.
  if (!(scaledDeltaTime > 0) || !std::isfinite(scaledDeltaTime)) return 0;
  const double fixedStep = state->settings.fixedStep;
  // Headless frames of exactly one step must not lose a step to rounding.
  constexpr double kSlack = 1e-6;
  state->accumulator += scaledDeltaTime;
  int steps = 0;
  // With a 0.02 s step and at most 3 steps, a call with 0.11 s runs three and has 0.05 left. The
  // fmod below cuts that to 0.01, dropping two whole steps but keeping the phase.
  while (state->accumulator + kSlack >= fixedStep && steps < state->settings.maxStepsPerFrame) {
    for (ColliderSlot& slot : state->slots) {
      if (!slot.alive) continue;
      // Taken before each step, so after several steps in one call it holds the pose before the
      // last. The velocity is noted here as well because the step's contact response will alter
      // it.
      state->ReadBackPose(slot, slot.previousPosition, slot.previousRotation);
      slot.velocityBeforeStep =
          slot.motion == Motion::Static ? Vec3(0.0f) : ToVec3(slot.object->getLinearVelocity());
    }
    state->world.StepOnce(btScalar(fixedStep));
    state->contacts.Collect(*state);
    state->accumulator -= fixedStep;
    ++steps;
  }
  if (state->accumulator + kSlack >= fixedStep)
    state->accumulator = std::fmod(state->accumulator, fixedStep);
  // The slack can let a step run slightly early, leaving a tiny negative rest: 0.0199995 minus
  // 0.02 is -0.0000005, which becomes 0.
  state->accumulator = std::max(state->accumulator, 0.0);
  return steps;
}

float PhysicsWorld::InterpolationAlpha() const {
  // Follows this world's own accumulator. PhysicsSystem passes in whole steps, which leave next to
  // nothing here, so it blends by its own pendingTime instead.
  return std::clamp(float(state->accumulator / state->settings.fixedStep), 0.0f, 1.0f);
}

void PhysicsWorld::GetPreviousPose(ColliderId id, Vec3& position, Quat& rotation) const {
  const ColliderSlot& slot = state->Slot(id);
  // Colliders the simulation does not move report their current pose, so blending from it has no
  // effect.
  if (slot.motion != Motion::Dynamic) {
    position = slot.position;
    rotation = slot.rotation;
    return;
  }
  position = slot.previousPosition;
  rotation = slot.previousRotation;
}

std::span<const PhysicsCollisionEvent> PhysicsWorld::CollisionEvents() const {
  // A view of the stored list, which the next Step clears; read it before stepping again.
  return state->contacts.Collisions();
}

std::span<const PhysicsTriggerEvent> PhysicsWorld::TriggerEvents() const {
  return state->contacts.Triggers();
}

}  // namespace engine
