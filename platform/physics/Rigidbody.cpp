/*
 * Keeps a body's settings in its own fields and passes them, with motion and forces, to the
 * physics world through the id of the simulated collider. Each settings setter stores its value,
 * then has Apply push the whole set. Velocities and forces are not stored here: without a system
 * and a simulated collider, writes are dropped and reads give zero.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"

ENGINE_REGISTER_COMPONENT(engine::Rigidbody);

namespace engine {

void Rigidbody::Awake() {
  GetWorld().GetSystem<PhysicsSystem>().BindBody(*this);
}

void Rigidbody::OnDestroy() {
  if (system) system->BindBody(*this, this);
  system = nullptr;
}

void Rigidbody::Apply() {
  // Before binding, or without a collider, the fields alone hold the change; Desc() still reports
  // it.
  if (!system || !simulated) return;
  PhysicsWorld& physics = system->GetPhysicsWorld();
  const ColliderId id = simulated->PhysicsId();
  // Start from where the transform is now: a kinematic body may have been moved this frame.
  system->SyncCollider(*simulated);
  physics.SetKinematic(id, isKinematic);
  physics.SetMass(id, mass);
  physics.SetUseGravity(id, useGravity);
  physics.SetDetectCollisions(id, detectCollisions);
  physics.SetInterpolate(id, interpolate);
}

void Rigidbody::SetKinematic(bool value) {
  isKinematic = value;
  Apply();
}

void Rigidbody::SetUseGravity(bool value) {
  useGravity = value;
  Apply();
}

void Rigidbody::SetMass(float kilograms) {
  // The same floor as the physics world's, kept here too so that Mass() reports the value in use:
  // 0 becomes 1e-7.
  mass = std::max(kilograms, 1e-7f);
  Apply();
}

void Rigidbody::SetInterpolate(bool value) {
  interpolate = value;
  Apply();
}

void Rigidbody::SetDetectCollisions(bool value) {
  detectCollisions = value;
  Apply();
}

Vec3 Rigidbody::Position() const {
  // Asks physics first, because the transform of an interpolated body lags behind the simulated
  // pose.
  if (system && simulated) return system->GetPhysicsWorld().GetPosition(simulated->PhysicsId());
  return GetTransform().Position();
}

Quat Rigidbody::Rotation() const {
  if (system && simulated) return system->GetPhysicsWorld().GetRotation(simulated->PhysicsId());
  return GetTransform().Rotation();
}

void Rigidbody::SetPosition(const Vec3& position) {
  // The transform must move first, since the sync takes the collider's pose from it.
  GetTransform().SetPosition(position);
  if (system && simulated) system->SyncCollider(*simulated);
}

void Rigidbody::SetRotation(const Quat& rotation) {
  GetTransform().SetRotation(rotation);
  if (system && simulated) system->SyncCollider(*simulated);
}

Vec3 Rigidbody::Velocity() const {
  if (!system || !simulated) return Vec3(0.0f);
  return system->GetPhysicsWorld().GetVelocity(simulated->PhysicsId());
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
  // Not remembered for later: a velocity set before a collider is bound is lost.
  if (system && simulated) system->GetPhysicsWorld().SetVelocity(simulated->PhysicsId(), velocity);
}

Vec3 Rigidbody::AngularVelocity() const {
  if (!system || !simulated) return Vec3(0.0f);
  return system->GetPhysicsWorld().GetAngularVelocity(simulated->PhysicsId());
}

void Rigidbody::SetAngularVelocity(const Vec3& radiansPerSecond) {
  if (system && simulated) {
    system->GetPhysicsWorld().SetAngularVelocity(simulated->PhysicsId(), radiansPerSecond);
  }
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (system && simulated) system->GetPhysicsWorld().AddForce(simulated->PhysicsId(), force, mode);
}

}  // namespace engine
