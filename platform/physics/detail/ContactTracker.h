#pragma once
// Turns Bullet's contact manifolds into begin/end events: after each fixed step it lists the
// touching pairs, compares them with the list of the step before, and queues collision-enter
// and trigger enter/exit events. Both lists keep their capacity, so a warmed-up world
// allocates nothing here.

#include <cstdint>
#include <vector>

#include "platform/physics/PhysicsTypes.h"

class btPersistentManifold;

namespace engine::detail {

class WorldState;

class ContactTracker {
 public:
  ContactTracker();

  void ClearEvents();
  void Collect(const WorldState& state);  // after one fixed step

  const std::vector<PhysicsCollisionEvent>& Collisions() const { return collisions; }
  const std::vector<PhysicsTriggerEvent>& Triggers() const { return triggers; }

 private:
  struct TouchingPair {
    uint64_t low;  // the two collider keys in order: the pair's identity
    uint64_t high;
    bool trigger;  // a trigger pair and a solid pair of the same colliders are different pairs
    ColliderId a;  // Bullet's body 0
    ColliderId b;
    const btPersistentManifold* manifold;  // valid during Collect only
  };
  static bool Before(const TouchingPair& x, const TouchingPair& y);
  static bool Same(const TouchingPair& x, const TouchingPair& y);

  void ListTouchingPairs(const WorldState& state);
  void Began(const WorldState& state, const TouchingPair& pair);
  void Ended(const WorldState& state, const TouchingPair& pair);

  std::vector<TouchingPair> current;
  std::vector<TouchingPair> previous;
  std::vector<PhysicsCollisionEvent> collisions;
  std::vector<PhysicsTriggerEvent> triggers;
};

}  // namespace engine::detail
