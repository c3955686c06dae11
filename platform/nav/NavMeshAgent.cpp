/*
 * Ties a component's transform to a simulated agent in the navigation system's crowd. Before the
 * agent acts, PullTransform carries outside moves and turns into it; afterwards PushTransform
 * writes the simulated pose back. Both compare against writtenPosition and writtenYaw, the last
 * pose exchanged, which is how the component tells its own writes from someone else's. The agent
 * exists from OnEnable to OnDisable, and outside that span Agent() is null and queries fall back
 * to the transform.
 */
#include "platform/nav/NavMeshAgent.h"

#include <cmath>
#include <cstring>

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/math/MathUtil.h"
#include "platform/nav/NavSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(engine::NavMeshAgent);

namespace {

// Heading about +y of a rotation, in degrees; 0 faces +z.
float YawOf(const Quat& rotation) {
  const Vec3 forward = math::Rotate(rotation, Vec3Forward);
  // Looking almost straight up or down leaves no usable horizontal direction, so the heading is
  // taken as 0.
  if (forward.x * forward.x + forward.z * forward.z < 1e-8f) return 0.0f;
  // x comes first so that the angle is measured from +z: facing +x gives atan2(1, 0), or 90
  // degrees.
  return std::atan2(forward.x, forward.z) * math::Rad2Deg;
}

constexpr float kMovedFromOutside = 1e-3f;   // metres; below this it is our own write
constexpr float kTurnedFromOutside = 0.01f;  // degrees

// Equal to the bit: a value compared with itself needs no distance or angle worked out (both
// are exactly 0 then, and NaN compares as no move either way).
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

float NavMeshAgent::HeadingOf(const Quat& rotation) {
  if (!SameBits(rotation, headingRotation)) {
    headingRotation = rotation;
    heading = YawOf(rotation);
  }
  return heading;
}

void NavMeshAgent::PushTuning(NavAgent& agent) const {
  agent.speed = speed;
  agent.acceleration = acceleration;
  agent.angularSpeed = angularSpeed;
  agent.stoppingDistance = stoppingDistance;
  agent.autoBraking = autoBraking;
  agent.isStopped = isStopped;
  agent.areaMask = areaMask;
  agent.agentTypeID = agentTypeID;
}

void NavMeshAgent::OnEnable() {
  system = &GetWorld().GetSystem<NavSystem>();
  crowd = &system->Crowd();
  agentId = crowd->Create();
  NavAgent& agent = *Agent();
  // Has to come before Enable, so the agent is bound with this component's agentTypeID and
  // areaMask rather than the defaults.
  PushTuning(agent);
  const Transform& t = GetTransform();
  headingRotation = t.Rotation();
  heading = YawOf(headingRotation);
  agent.Enable(t.Position() - Vec3Up * baseOffset, heading);
  // Records where the object is now, so PushTransform moves it only if the bound position differs.
  writtenPosition = t.Position();
  writtenYaw = heading;
  PushTransform(agent);
  system->Register(*this);
}

void NavMeshAgent::OnDisable() {
  if (!system) return;
  system->Unregister(*this);
  crowd->Destroy(agentId);
  agentId = {};
  system = nullptr;
  crowd = nullptr;
}

void NavMeshAgent::PullTransform(NavAgent& agent) {
  const Transform& t = GetTransform();
  if (updatePosition) {
    const Vec3 position = t.Position();
    // Smaller moves leave writtenPosition alone, so they add up: of three nudges of 0.4 mm one
    // way, the third reaches 1.2 mm and warps the agent.
    if (!SameBits(position, writtenPosition) &&
        glm::distance(position, writtenPosition) > kMovedFromOutside) {
      // Teleported: carry on from there to the same destination.
      const bool hadPath = agent.HasPath();
      // Read before Warp, which drops the path.
      const Vec3 destination = agent.Destination();
      agent.Warp(position - Vec3Up * baseOffset);
      if (hadPath) agent.SetDestination(destination);
      writtenPosition = position;
      PushTransform(agent);
    }
  }
  const float yaw = HeadingOf(t.Rotation());
  if (!SameBits(yaw, writtenYaw) &&
      std::abs(math::DeltaAngle(yaw, writtenYaw)) > kTurnedFromOutside) {
    agent.SetYaw(yaw);
    writtenYaw = yaw;
  }
}

void NavMeshAgent::PushTransform(const NavAgent& agent) {
  if (!agent.IsOnNavMesh()) return;  // off the mesh the object moves itself
  Transform& t = GetTransform();
  if (updatePosition) {
    const Vec3 position = agent.Position() + Vec3Up * baseOffset;
    if (position != writtenPosition) {
      t.SetPosition(position);
      // Read back rather than copied, so rounding inside the transform is not taken for an outside
      // move.
      writtenPosition = t.Position();
    }
  }
  if (updateRotation && !SameBits(agent.Yaw(), writtenYaw) &&
      std::abs(math::DeltaAngle(agent.Yaw(), writtenYaw)) > 1e-4f) {
    // Replaces the whole rotation with a turn about +y, so pitch and roll are lost.
    t.SetRotation(math::AngleAxis(agent.Yaw(), Vec3Up));
    writtenYaw = agent.Yaw();
  }
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
  NavAgent* agent = Agent();
  if (!agent) return false;
  PushTuning(*agent);
  // Catches a move made since the last step, so the path starts where the object is now.
  PullTransform(*agent);
  return agent->SetDestination(target);
}

void NavMeshAgent::ResetPath() {
  if (NavAgent* agent = Agent()) agent->ResetPath();
}

bool NavMeshAgent::Warp(const Vec3& position) {
  NavAgent* agent = Agent();
  if (!agent) return false;
  PushTuning(*agent);
  const bool onMesh = agent->Warp(position - Vec3Up * baseOffset);
  Transform& t = GetTransform();
  t.SetPosition(onMesh ? agent->Position() + Vec3Up * baseOffset : position);
  // Keeps the next PullTransform from treating this move as an outside one.
  writtenPosition = t.Position();
  return onMesh;
}

Vec3 NavMeshAgent::Destination() const {
  const NavAgent* agent = Agent();
  return agent ? agent->Destination() : GetTransform().Position() - Vec3Up * baseOffset;
}

Vec3 NavMeshAgent::NextPosition() const {
  const NavAgent* agent = Agent();
  return agent ? agent->Position() : GetTransform().Position() - Vec3Up * baseOffset;
}

}  // namespace engine
