#pragma once
// Walks its object over the navigation mesh. Enabling binds it to the mesh at the object's
// position (less baseOffset); it is off the mesh when no mesh point is within
// NavAgent::kBindDistance, and while it is disabled or its object is inactive. After the
// components' Update the navigation system steps it on scaled time and moves the transform:
// the position on the mesh plus baseOffset (updatePosition), the heading about +y at no more
// than angularSpeed (updateRotation). Moving the transform from outside warps the agent there
// (keeping its destination); turning it from outside turns the agent. Paths are planned inside
// SetDestination, so PathPending() is always false and RemainingDistance() is the new path's length
// at once.

#include "platform/engine/Component.h"
#include "platform/math/Types.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavTypes.h"

namespace engine {

class NavSystem;

class NavMeshAgent final : public Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("agentTypeID", agentTypeID);
    v("baseOffset", baseOffset);
    v("speed", speed);
    v("angularSpeed", angularSpeed);
    v("acceleration", acceleration);
    v("stoppingDistance", stoppingDistance);
    v("autoBraking", autoBraking);
    v("radius", radius);
    v("height", height);
    v("areaMask", areaMask);
  }

  // False, changing nothing, while disabled or off the mesh, or when the target has no mesh
  // point within NavAgent::kDestinationSnapDistance. A partial path succeeds.
  bool SetDestination(const Vec3& target);
  void ResetPath();
  // Moves the object to `position` (onto the mesh when a mesh point is near) and drops the
  // path. True when the agent is on the mesh afterwards; false as well while disabled.
  bool Warp(const Vec3& position);

  // Game code asks these of every walker every frame: they are inline.
  bool IsOnNavMesh() const {
    const NavAgent* agent = Agent();
    return agent && agent->IsOnNavMesh();
  }
  bool PathPending() const { return false; }
  bool HasPath() const {
    const NavAgent* agent = Agent();
    return agent && agent->HasPath();
  }
  float RemainingDistance() const {  // along the path; 0 without one
    const NavAgent* agent = Agent();
    return agent ? agent->RemainingDistance() : 0.0f;
  }
  NavMeshPathStatus PathStatus() const {
    const NavAgent* agent = Agent();
    return agent ? agent->PathStatus() : NavMeshPathStatus::PathInvalid;
  }
  Vec3 Destination() const;  // end of the path; the agent's position without one
  Vec3 Velocity() const {    // zero off the mesh
    const NavAgent* agent = Agent();
    return agent && agent->IsOnNavMesh() ? agent->Velocity() : Vec3(0.0f);
  }
  Vec3 DesiredVelocity() const {  // zero off the mesh
    const NavAgent* agent = Agent();
    return agent && agent->IsOnNavMesh() ? agent->DesiredVelocity() : Vec3(0.0f);
  }
  Vec3 NextPosition() const;  // the simulated position (on the mesh, before baseOffset)

  // ---- Tuning; read at every step
  int agentTypeID = 0;
  float baseOffset = 0.0f;  // the object's pivot above the mesh surface
  float speed = 3.5f;
  float angularSpeed = 120.0f;  // degrees per second
  float acceleration = 8.0f;
  float stoppingDistance = 0.0f;
  bool autoBraking = true;
  float radius = 0.5f;  // informational: the baked agent type decides the clearance
  float height = 2.0f;  // informational, as radius
  int areaMask = kNavAllAreas;
  bool isStopped = false;
  bool updatePosition = true;
  bool updateRotation = true;

 private:
  friend class NavSystem;

  void OnEnable() override;
  void OnDisable() override;

  NavAgent* Agent() const { return crowd ? crowd->Get(agentId) : nullptr; }
  void PushTuning(NavAgent& agent) const;
  void PullTransform(NavAgent& agent);        // outside moves and turns since the last write
  void PushTransform(const NavAgent& agent);  // after a step or a bind
  float HeadingOf(const Quat& rotation);      // degrees about +y; the last one kept with its rotation

  NavSystem* system = nullptr;  // set while enabled; systems outlive components
  NavCrowd* crowd = nullptr;    // the system's, while enabled
  NavAgentId agentId;
  Vec3 writtenPosition{0.0f};
  float writtenYaw = 0.0f;
  // Most frames nothing turns the object: its heading is kept with the rotation it came from.
  Quat headingRotation{1, 0, 0, 0};
  float heading = 0.0f;
};

}  // namespace engine
