#pragma once
// Bullet's dynamics world, stepped one fixed step at a time, with the same results as its own
// stepSimulation but less work where a step provably has none to do.

#include <btBulletDynamicsCommon.h>

namespace engine::detail {

class SteppedWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // One step of `seconds`, exactly as stepSimulation(seconds, 0, seconds).
  void StepOnce(btScalar seconds);

  // addRigidBody and updateSingleAabb, keeping track of whose broadphase bounds and kinematic
  // velocities are up to date. The world keeps each object's user indices 2 and 3 for this.
  void AddBody(btRigidBody& body, int group, int mask);
  void RefreshBounds(btCollisionObject& object);

  void updateAabbs() override;

 protected:
  void saveKinematicState(btScalar seconds) override;

 private:
  bool NothingToSolve() const;
  void FinishStep(btScalar seconds);

  btScalar savedStep = 0;  // the step the kinematic bodies' velocities were last worked out for
};

}  // namespace engine::detail
