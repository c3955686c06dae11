#pragma once
// Mixed into a component that wants to hear about contacts of the colliders on its own object:
//
//   class WoodPickupPiece final : public engine::Component, public engine::CollisionListener {
//     void OnCollisionEnter(const engine::Collision& collision) override;
//   };
//
// The physics system calls these after each fixed step, on every listener of the object
// (disabled ones too, so a component can enable itself in response), never on an object that
// is inactive. A collision begins only where a dynamic body is involved; a trigger pair needs a
// body (kinematic or dynamic) on at least one side.

namespace engine {

class Collider;
struct Collision;

class CollisionListener {
 public:
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}

 protected:
  ~CollisionListener() = default;
};

}  // namespace engine
