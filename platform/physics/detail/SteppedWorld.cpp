#include "platform/physics/detail/SteppedWorld.h"

#include <cstring>

namespace engine::detail {
namespace {

// Bullet counts every change to an object's transform or shape in its update revision; bounds
// computed at the revision the object has now are still its bounds.
void MarkBoundsAt(btCollisionObject& object, int revision) {
  object.setUserIndex2(revision);
}

bool BoundsCurrent(const btCollisionObject& object) {
  return object.getUserIndex2() == object.getUpdateRevisionInternal();
}

// Each step works out a kinematic body's velocities from where it was at the step before (its
// interpolation transform) to where it is now, over the step's length. Once a step has found it
// where it was the step before, and nothing has been written to it since (every setter of its
// transforms and velocities counts in the update revision; a motion state could move it
// unseen), the next step of the same length finds the same and would work out the very
// velocities it already has.
void MarkStillAt(btCollisionObject& object, int revision) {
  object.setUserIndex3(revision);
}

bool StillSinceSaved(const btRigidBody& body) {
  return body.getUserIndex3() == body.getUpdateRevisionInternal() && !body.getMotionState();
}

void ForgetStill(btCollisionObject& object) {
  MarkStillAt(object, object.getUpdateRevisionInternal() - 1);
}

// What the tree broadphase's setAabb does when a proxy in its moving set is handed the bounds it
// already has and its leaf still holds them: it counts the update and puts the proxy first on
// the current stage's list; its tree and pairs stay as they are. Any other case is left to it.
bool HandBackInPlace(btDbvtBroadphase& tree, btDbvtProxy& proxy) {
  if (proxy.stage == btDbvtBroadphase::STAGECOUNT) return false;  // in the resting set
  const btVector3& low = proxy.m_aabbMin;
  const btVector3& high = proxy.m_aabbMax;
  // Ordered, so that Bullet's own overlap test of the leaf and the bounds passes too.
  if (!(low.x() <= high.x() && low.y() <= high.y() && low.z() <= high.z())) return false;
  if (!proxy.leaf->volume.Contain(btDbvtVolume::FromMM(low, high))) return false;
  ++tree.m_updates_call;
  btDbvtProxy*& current = tree.m_stageRoots[tree.m_stageCurrent];
  if (current == &proxy) return true;
  btDbvtProxy*& list = tree.m_stageRoots[proxy.stage];
  if (proxy.links[0]) {
    proxy.links[0]->links[1] = proxy.links[1];
  } else {
    list = proxy.links[1];
  }
  if (proxy.links[1]) proxy.links[1]->links[0] = proxy.links[0];
  proxy.stage = tree.m_stageCurrent;
  proxy.links[0] = nullptr;
  proxy.links[1] = current;
  if (current) current->links[0] = &proxy;
  current = &proxy;
  return true;
}

bool Unmoved(const btCollisionObject& object) {
  return std::memcmp(&object.getInterpolationWorldTransform(), &object.getWorldTransform(),
                     sizeof(btTransform)) == 0;
}

}  // namespace

void SteppedWorld::AddBody(btRigidBody& body, int group, int mask) {
  addRigidBody(&body, group, mask);
  // A new proxy is made from the bare shape bounds, without the contact margin that
  // updateSingleAabb adds: not yet the bounds a step would set.
  MarkBoundsAt(body, body.getUpdateRevisionInternal() - 1);
  // Out of the world it may have missed steps of another length.
  ForgetStill(body);
}

void SteppedWorld::RefreshBounds(btCollisionObject& object) {
  updateSingleAabb(&object);
  MarkBoundsAt(object, object.getUpdateRevisionInternal());
}

void SteppedWorld::updateAabbs() {
  // As Bullet's own, except that an object that cannot have moved since its bounds were last
  // worked out hands the broadphase the very same bounds again instead of computing them anew:
  // the broadphase still sees every object each step, which keeps its trees as they would be.
  // Dynamic bodies are moved by the step itself (and sweep), so theirs are always computed.
  auto* tree = dynamic_cast<btDbvtBroadphase*>(m_broadphasePairCache);
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject& object = *m_collisionObjects[i];
    if (!m_forceUpdateAllAabbs && !object.isActive()) continue;
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    const bool unmoved = object.isStaticOrKinematicObject() && BoundsCurrent(object);
    const btVector3 low = proxy->m_aabbMin;
    const btVector3 high = proxy->m_aabbMax;
    // Bullet refuses oversized bounds of a moving object with a warning; let it decide.
    if (unmoved && (object.isStaticObject() || (high - low).length2() < btScalar(1e12))) {
      if (!tree || !HandBackInPlace(*tree, *static_cast<btDbvtProxy*>(proxy)))
        m_broadphasePairCache->setAabb(proxy, low, high, m_dispatcher1);
    } else {
      RefreshBounds(object);
    }
  }
}

void SteppedWorld::saveKinematicState(btScalar seconds) {
  // As Bullet's own, which does nothing for an empty step, except that a body standing still
  // since the step before keeps the velocities it has.
  if (seconds == 0) return;
  if (seconds != savedStep) {
    for (int i = 0; i < m_collisionObjects.size(); ++i) ForgetStill(*m_collisionObjects[i]);
    savedStep = seconds;
  }
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
    if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject())
      continue;
    if (StillSinceSaved(*body)) continue;
    const bool still = !body->getMotionState() && Unmoved(*body);
    body->saveKinematicState(seconds);
    if (still) {
      MarkStillAt(*body, body->getUpdateRevisionInternal());
    } else {
      ForgetStill(*body);
    }
  }
}

bool SteppedWorld::NothingToSolve() const {
  if (m_constraints.size() > 0 || m_actions.size() > 0 || m_internalPreTickCallback ||
      m_internalTickCallback || m_predictiveManifolds.size() > 0 || m_debugDrawer) {
    return false;
  }
  if (m_dispatcher1->getNumManifolds() > 0 ||
      m_broadphasePairCache->getOverlappingPairCache()->getNumOverlappingPairs() > 0) {
    return false;
  }
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    if (!m_nonStaticRigidBodies[i]->isStaticOrKinematicObject()) return false;
  return true;
}

void SteppedWorld::StepOnce(btScalar seconds) {
  if (!NothingToSolve()) {
    stepSimulation(seconds, 0, seconds);
    return;
  }
  // Nothing dynamic and no pair: of Bullet's step only the kinematic bodies' sweep starts and
  // the broadphase's own bookkeeping (its trees, which later queries and pairs walk) change
  // anything; gravity, motion prediction, the narrow phase, islands, the solver and the
  // integration would each find nothing to work on.
  m_fixedTimeStep = 0;
  m_localTime = m_latencyMotionStateInterpolation ? 0 : seconds;
  saveKinematicState(seconds);
  btDispatcherInfo& info = getDispatchInfo();
  info.m_timeStep = seconds;
  info.m_stepCount = 0;
  info.m_debugDraw = getDebugDrawer();
  updateAabbs();
  computeOverlappingPairs();
  // Refreshed bounds can still bring a pair (a proxy coming back from the resting tree meets
  // a trigger): then the step goes on as Bullet's does from here.
  if (m_broadphasePairCache->getOverlappingPairCache()->getNumOverlappingPairs() > 0)
    FinishStep(seconds);
}

void SteppedWorld::FinishStep(btScalar seconds) {
  m_dispatcher1->dispatchAllCollisionPairs(m_broadphasePairCache->getOverlappingPairCache(),
                                           getDispatchInfo(), m_dispatcher1);
  calculateSimulationIslands();
  getSolverInfo().m_timeStep = seconds;
  solveConstraints(getSolverInfo());
  integrateTransforms(seconds);
  updateActions(seconds);
  updateActivationState(seconds);
  synchronizeMotionStates();
  clearForces();
}

}  // namespace engine::detail
