#pragma once
// One agent walking a navigation mesh: it binds to the mesh where it is enabled, plans a path
// at once when given a destination, and steps along the path's corners with acceleration,
// braking and a limited turn rate, staying on the mesh surface. No avoidance between agents.
// Stepping allocates nothing.

#include <array>
#include <cstdint>
#include <memory>

#include "platform/math/Types.h"
#include "platform/nav/NavTypes.h"

class dtPathCorridor;
class dtQueryFilter;

namespace engine {

class NavMeshData;
class NavMeshSet;

class NavAgent {
 public:
  explicit NavAgent(const NavMeshSet& meshes);
  ~NavAgent();
  NavAgent(NavAgent&&) noexcept;
  NavAgent& operator=(NavAgent&&) noexcept;

  // ---- Tuning; read at every step
  float speed = 3.5f;             // m/s along the path
  float acceleration = 8.0f;      // m/s², for speeding up and for braking
  float angularSpeed = 120.0f;    // degrees per second that Yaw() may turn
  float stoppingDistance = 0.0f;  // the agent stops this far (along the path) from its end
  bool autoBraking = true;        // slow down to stop at the end instead of running past it
  bool isStopped = false;         // keeps the path but brakes to a halt
  int areaMask = kNavAllAreas;    // areas it may walk and plan over
  int agentTypeID = 0;            // which mesh of the set it walks on

  // ---- Binding
  // Binds to the nearest mesh point within kBindDistance; off the mesh when there is none.
  void Enable(const Vec3& position, float yawDegrees);
  void Disable();  // drops the path and the velocity; off the mesh
  bool IsEnabled() const { return enabled; }
  bool IsOnNavMesh() const { return onMesh; }
  // Moves there and binds again; drops the path. True when it is on the mesh afterwards.
  bool Warp(const Vec3& position);
  // Binds again (and plans the old destination again) once the mesh set has changed; every
  // call that uses the mesh does this first. False when its agent type has no mesh.
  bool SyncMesh();

  // ---- Paths
  // Plans a path from the agent to the mesh point nearest `target` (within
  // kDestinationSnapDistance) at once. False, keeping the old path, when the agent is off the
  // mesh, the target has no mesh point near it, or no path starts. Partial paths succeed.
  bool SetDestination(const Vec3& target);
  void ResetPath();
  bool PathPending() const { return false; }  // paths are planned synchronously
  bool HasPath() const { return hasPath; }
  NavMeshPathStatus PathStatus() const { return pathStatus; }
  Vec3 Destination() const { return destination; }  // end of the path; the position without one
  float RemainingDistance() const { return remaining; }  // along the path; 0 without one

  // ---- Motion
  void Step(float dt);                        // nothing for dt <= 0 or off the mesh
  Vec3 Position() const { return position; }  // on the mesh surface while on the mesh
  float Yaw() const { return yaw; }           // degrees about +y; 0 faces +z
  void SetYaw(float degrees) { yaw = degrees; }
  Vec3 Velocity() const { return velocity; }                // actual motion of the last step
  Vec3 DesiredVelocity() const { return desiredVelocity; }  // what steering asked for

  static constexpr float kBindDistance = 1.0f;
  static constexpr float kDestinationSnapDistance = 3.0f;
  static constexpr int kMaxPathPolygons = 256;  // longer paths end as partial paths

 private:
  void Bind(const Vec3& at);
  void RefreshFilter();
  void PlanCorners();    // whole straight path from here, for the remaining distance
  void UpdateCorners();  // next corners from the corridor and the remaining distance
  float TailFrom(const Vec3& corner);

  static constexpr int kSteerCorners = 4;  // corners within 1 cm of the agent are dropped
  static constexpr int kPlannedCorners = 64;

  const NavMeshSet* meshes;
  const NavMeshData* mesh = nullptr;
  uint32_t meshRevision = 0;
  int meshAgentType = 0;
  std::unique_ptr<dtPathCorridor> corridor;
  std::unique_ptr<dtQueryFilter> filter;
  int filterMask = 0;        // the area mask the filter was made for
  uint32_t filterCosts = 0;  // NavAreas::CostsRevision() when it was made; 0 never

  bool enabled = false;
  bool onMesh = false;
  bool hasPath = false;
  NavMeshPathStatus pathStatus = NavMeshPathStatus::PathInvalid;
  Vec3 position{0.0f};
  Vec3 destination{0.0f};
  Vec3 velocity{0.0f};
  Vec3 desiredVelocity{0.0f};
  float yaw = 0.0f;
  float remaining = 0.0f;

  int steerCount = 0;
  bool steerEndsPath = false;  // the last steering corner is the end of the path
  std::array<Vec3, kSteerCorners> steerCorners{};

  // The straight path as planned, and the distance from each of its corners to the end.
  int plannedCount = 0;
  int plannedCursor = 0;
  std::array<Vec3, kPlannedCorners> plannedCorners{};
  std::array<float, kPlannedCorners> plannedTail{};
};

}  // namespace engine
