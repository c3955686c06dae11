#pragma once
// Puts the colliders of its object (and of its children) under physics.
//
// The first collider on the body's own object is simulated: kinematic, it follows the
// transform at each physics step and pushes dynamic bodies; dynamic, it falls, collides and
// writes the transform back after each step. Colliders further down the hierarchy follow their
// own transforms as kinematic shapes that never touch this body. Without a collider the body
// does nothing. Settings made before the object first activates apply when it does.

#include "platform/engine/Component.h"
#include "platform/physics/PhysicsTypes.h"

namespace engine {

class Collider;
class PhysicsSystem;

class Rigidbody final : public Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("isKinematic", isKinematic);
    v("useGravity", useGravity);
    v("mass", mass);
    v("interpolate", interpolate);
    v("detectCollisions", detectCollisions);
  }

  bool IsKinematic() const { return isKinematic; }
  void SetKinematic(bool value);  // into dynamic: starts at rest where the transform is
  bool UseGravity() const { return useGravity; }
  void SetUseGravity(bool value);
  float Mass() const { return mass; }
  void SetMass(float kilograms);
  // Rendering sees the pose blended between the last two steps (the transform lags them).
  bool Interpolate() const { return interpolate; }
  void SetInterpolate(bool value);
  // Off: no contacts at all; queries still see the colliders.
  bool DetectCollisions() const { return detectCollisions; }
  void SetDetectCollisions(bool value);

  // Pose of the body; setting it teleports a dynamic body (and moves the transform).
  Vec3 Position() const;
  void SetPosition(const Vec3& position);
  Quat Rotation() const;
  void SetRotation(const Quat& rotation);

  Vec3 Velocity() const;  // m/s; a kinematic body's comes from its last step's move
  void SetVelocity(const Vec3& velocity);  // dynamic bodies only
  Vec3 AngularVelocity() const;            // radians per second
  void SetAngularVelocity(const Vec3& radiansPerSecond);
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);

  Collider* SimulatedCollider() const { return simulated; }  // nullptr without one
  BodyDesc Desc() const { return {isKinematic, mass, useGravity, detectCollisions, interpolate}; }

 private:
  friend class PhysicsSystem;
  void Awake() override;
  void OnDestroy() override;
  void Apply();  // the settings to the simulated collider's body

  bool isKinematic = false;
  bool useGravity = true;
  float mass = 1.0f;
  bool interpolate = false;
  bool detectCollisions = true;

  PhysicsSystem* system = nullptr;
  Collider* simulated = nullptr;  // kept by the physics system; cleared when the collider goes
};

}  // namespace engine
