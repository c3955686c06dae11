#include "platform/nav/NavAgent.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <cmath>

#include "platform/math/MathUtil.h"
#include "platform/nav/NavAreas.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavMeshSet.h"

namespace engine {
namespace {

Vec3 Flat(const Vec3& v) {
  return {v.x, 0.0f, v.z};
}

bool SameSpot(const Vec3& a, const Vec3& b) {
  return std::abs(a.x - b.x) < 1e-3f && std::abs(a.z - b.z) < 1e-3f;
}

}  // namespace

NavAgent::NavAgent(const NavMeshSet& meshes)
    : meshes(&meshes),
      corridor(std::make_unique<dtPathCorridor>()),
      filter(std::make_unique<dtQueryFilter>()) {
  corridor->init(kMaxPathPolygons);
}

NavAgent::~NavAgent() = default;
NavAgent::NavAgent(NavAgent&&) noexcept = default;
NavAgent& NavAgent::operator=(NavAgent&&) noexcept = default;

bool NavAgent::SyncMesh() {
  if (meshRevision != meshes->Revision() || meshAgentType != agentTypeID) {
    // The old mesh may be gone: forget its polygons before anything reads them.
    const bool replan = hasPath;
    const Vec3 target = destination;
    mesh = meshes->Find(agentTypeID);
    meshRevision = meshes->Revision();
    meshAgentType = agentTypeID;
    hasPath = false;
    onMesh = false;
    remaining = 0.0f;
    steerCount = 0;
    plannedCount = 0;
    if (enabled && mesh) {
      Bind(position);
      if (replan && onMesh) SetDestination(target);
    }
  }
  return mesh != nullptr;
}

void NavAgent::RefreshFilter() {
  // The filter follows from the area mask and the area costs alone: made again only when either
  // changed since.
  if (!mesh) return;
  const uint32_t costs = NavAreas::CostsRevision();
  if (filterMask == areaMask && filterCosts == costs) return;
  mesh->MakeFilter(areaMask, *filter);
  filterMask = areaMask;
  filterCosts = costs;
}

void NavAgent::Bind(const Vec3& at) {
  position = at;
  destination = at;
  onMesh = false;
  if (!mesh) return;
  RefreshFilter();
  const NavMeshData::Snap snap = mesh->Nearest(at, kBindDistance, *filter);
  if (snap.polygon == 0) return;
  corridor->reset(snap.polygon, &snap.point.x);
  position = snap.point;
  destination = snap.point;
  onMesh = true;
}

void NavAgent::Enable(const Vec3& at, float yawDegrees) {
  enabled = true;
  yaw = yawDegrees;
  velocity = desiredVelocity = Vec3(0.0f);
  hasPath = false;
  pathStatus = NavMeshPathStatus::PathInvalid;
  remaining = 0.0f;
  steerCount = plannedCount = 0;
  SyncMesh();
  Bind(at);
}

void NavAgent::Disable() {
  enabled = false;
  onMesh = false;
  hasPath = false;
  pathStatus = NavMeshPathStatus::PathInvalid;
  velocity = desiredVelocity = Vec3(0.0f);
  remaining = 0.0f;
  steerCount = plannedCount = 0;
}

bool NavAgent::Warp(const Vec3& at) {
  hasPath = false;
  pathStatus = NavMeshPathStatus::PathInvalid;
  velocity = desiredVelocity = Vec3(0.0f);
  remaining = 0.0f;
  steerCount = plannedCount = 0;
  if (!enabled) {
    position = destination = at;
    return false;
  }
  SyncMesh();
  Bind(at);
  return onMesh;
}

void NavAgent::ResetPath() {
  if (onMesh) corridor->reset(corridor->getFirstPoly(), &position.x);
  hasPath = false;
  pathStatus = NavMeshPathStatus::PathInvalid;
  destination = position;
  remaining = 0.0f;
  steerCount = plannedCount = 0;
}

bool NavAgent::SetDestination(const Vec3& target) {
  if (!enabled || !SyncMesh() || !onMesh) return false;
  RefreshFilter();
  const NavMeshData::Snap end = mesh->Nearest(target, kDestinationSnapDistance, *filter);
  if (end.polygon == 0) return false;

  uint32_t* polys = mesh->PolygonScratch();
  int count = 0;
  // One slot short of the corridor's capacity, which must hold the path with room to spare.
  const dtStatus status =
      mesh->Query().findPath(corridor->getFirstPoly(), end.polygon, &position.x, &end.point.x,
                             filter.get(), polys, &count, kMaxPathPolygons - 1);
  if (dtStatusFailed(status) || count == 0) return false;

  Vec3 endPoint = end.point;
  const bool partial = polys[count - 1] != end.polygon;
  if (partial)
    mesh->Query().closestPointOnPoly(polys[count - 1], &end.point.x, &endPoint.x, nullptr);
  corridor->setCorridor(&endPoint.x, polys, count);
  hasPath = true;
  pathStatus = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  destination = endPoint;
  PlanCorners();
  UpdateCorners();
  return true;
}

void NavAgent::PlanCorners() {
  plannedCount = 0;
  plannedCursor = 0;
  float verts[kPlannedCorners * 3];
  unsigned char flags[kPlannedCorners];
  int count = 0;
  mesh->Query().findStraightPath(&position.x, corridor->getTarget(), corridor->getPath(),
                                 corridor->getPathCount(), verts, flags, nullptr, &count,
                                 kPlannedCorners);
  if (count <= 0) return;
  plannedCount = count;
  for (int i = 0; i < count; ++i)
    plannedCorners[i] = {verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]};
  // A path with more corners than we keep gets the straight distance for the rest.
  const Vec3 target(corridor->getTarget()[0], corridor->getTarget()[1], corridor->getTarget()[2]);
  plannedTail[count - 1] = (flags[count - 1] & DT_STRAIGHTPATH_END)
                               ? 0.0f
                               : glm::distance(plannedCorners[count - 1], target);
  for (int i = count - 2; i >= 0; --i)
    plannedTail[i] = plannedTail[i + 1] + glm::distance(plannedCorners[i], plannedCorners[i + 1]);
}

float NavAgent::TailFrom(const Vec3& corner) {
  // Without avoidance the agent keeps to the planned line, so the corridor's next corners are
  // corners of the plan; a plan that no longer matches is made again from here.
  for (int attempt = 0; attempt < 2; ++attempt) {
    for (int i = plannedCursor; i < plannedCount; ++i) {
      if (SameSpot(plannedCorners[i], corner)) {
        plannedCursor = i;
        return plannedTail[i];
      }
    }
    if (attempt == 0) PlanCorners();
  }
  const float* t = corridor->getTarget();
  return glm::distance(corner, Vec3(t[0], t[1], t[2]));
}

void NavAgent::UpdateCorners() {
  float verts[kSteerCorners * 3];
  unsigned char flags[kSteerCorners];
  dtPolyRef refs[kSteerCorners];
  steerCount =
      corridor->findCorners(verts, flags, refs, kSteerCorners, &mesh->Query(), filter.get());
  for (int i = 0; i < steerCount; ++i)
    steerCorners[i] = {verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]};
  steerEndsPath = steerCount > 0 && (flags[steerCount - 1] & DT_STRAIGHTPATH_END);
  const float* t = corridor->getTarget();
  const Vec3 target(t[0], t[1], t[2]);
  if (steerCount == 0 && glm::length(Flat(target - position)) > 0.01f) {
    // Corners this close to the agent are dropped; with all of them gone, head for the end.
    steerCorners[0] = target;
    steerCount = 1;
    steerEndsPath = true;
  }
  remaining = 0.0f;
  Vec3 from = position;
  for (int i = 0; i < steerCount; ++i) {
    remaining += glm::distance(from, steerCorners[i]);
    from = steerCorners[i];
  }
  if (steerCount > 0 && !steerEndsPath) remaining += TailFrom(steerCorners[steerCount - 1]);
}

void NavAgent::Step(float dt) {
  if (!enabled || dt <= 0.0f) return;
  if (!SyncMesh() || !onMesh) {
    velocity = desiredVelocity = Vec3(0.0f);
    return;
  }
  RefreshFilter();

  desiredVelocity = Vec3(0.0f);
  if (hasPath && !isStopped && steerCount > 0 && remaining > stoppingDistance) {
    const Vec3 toCorner = Flat(steerCorners[0] - position);
    const float distance = glm::length(toCorner);
    if (distance > 1e-4f) {
      float wanted = speed;
      // Braking at `acceleration` from this speed ends exactly at the stopping distance.
      if (autoBraking)
        wanted = std::min(wanted, std::sqrt(2.0f * acceleration * (remaining - stoppingDistance)));
      desiredVelocity = toCorner * (std::max(0.0f, wanted) / distance);
    }
  }

  Vec3 planar =
      math::MoveTowards(Flat(velocity), desiredVelocity, std::max(0.0f, acceleration) * dt);
  Vec3 move = planar * dt;
  if (hasPath && steerCount == 0) {
    move = Vec3(0.0f);  // standing on the end of the path
  } else if (hasPath && steerCount == 1 && steerEndsPath) {
    // The last stretch: never step past the end of the path.
    const float toEnd = glm::length(Flat(steerCorners[0] - position));
    const float length = glm::length(move);
    if (length > toEnd) move *= toEnd / length;
  }

  const Vec3 before = position;
  const bool moved = glm::dot(move, move) > 0.0f;
  if (moved) {
    const Vec3 wanted = position + move;
    corridor->movePosition(&wanted.x, &mesh->Query(), filter.get());
    const float* p = corridor->getPos();
    position = {p[0], p[1], p[2]};
  }
  // Walls take away what they block, so velocity is what really happened.
  velocity = (position - before) / dt;

  const Vec3 facing =
      glm::dot(desiredVelocity, desiredVelocity) > 1e-4f ? desiredVelocity : Flat(velocity);
  if (glm::dot(facing, facing) > 1e-4f) {
    const float targetYaw = std::atan2(facing.x, facing.z) * math::Rad2Deg;
    yaw = math::Repeat(math::MoveTowardsAngle(yaw, targetYaw, std::max(0.0f, angularSpeed) * dt),
                       360.0f);
  }

  // The corners follow from the corridor alone, and every other change to it (a new path, a
  // warp, a new mesh) works them out at once: an agent that stood still keeps them.
  if (hasPath && moved) UpdateCorners();
}

}  // namespace engine
