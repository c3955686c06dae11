#pragma once
// What game code receives from physics: ray hits and collision reports. The component pointers
// in them are valid for the current frame only; keep a Ref to hold on to one.

#include <array>

#include "platform/math/Types.h"
#include "platform/physics/PhysicsTypes.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};  // unit, facing the ray's origin
  float distance = 0;
  Collider* collider = nullptr;
};

struct ContactPoint {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};     // unit, pointing from the other collider towards this one
  float separation = 0;  // negative while penetrating
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// One side's view of a contact that has just begun.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the other's body, if it has one
  GameObject* gameObject = nullptr;  // the other's object
  Vec3 relativeVelocity{0.0f};       // this side's velocity relative to the other's, before contact
  int contactCount = 0;
  std::array<ContactPoint, kMaxEventContacts> contacts{};

  const ContactPoint& GetContact(int index) const { return contacts[size_t(index)]; }
};

}  // namespace engine
