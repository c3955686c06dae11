/*
 * Answers static navigation queries by finding a baked mesh of the current world and forwarding
 * the call to it. The world and its navigation system are looked up again on each query, so
 * nothing is kept here across a change of world. Both overloads of a query share one helper and
 * differ just in how the mesh and area mask are chosen. Area names and agent settings come from
 * their own registries and need no world.
 */
#include "platform/nav/NavMesh.h"

#include "platform/engine/World.h"
#include "platform/nav/NavAgentTypes.h"
#include "platform/nav/NavAreas.h"
#include "platform/nav/NavSystem.h"

namespace engine {
namespace {

const NavSystem* CurrentSystem() {
  const World* world = World::Current();
  return world ? world->FindSystem<NavSystem>() : nullptr;
}

const NavMeshData* MeshFor(const NavMeshQueryFilter& filter) {
  const NavSystem* system = CurrentSystem();
  return system ? system->MeshFor(filter.agentTypeID) : nullptr;
}

const NavMeshData* DefaultMesh() {
  const NavSystem* system = CurrentSystem();
  return system ? system->DefaultMesh() : nullptr;
}

bool Sample(const NavMeshData* mesh, const Vec3& source, NavMeshHit& hit, float maxDistance,
            int areaMask) {
  if (!mesh) {
    // Clears what an earlier query may have left in a reused hit; the position falls back to the
    // source point.
    hit = {};
    hit.position = source;
    return false;
  }
  hit = mesh->SamplePosition(source, maxDistance, areaMask);
  return hit.hit;
}

bool Path(const NavMeshData* mesh, const Vec3& source, const Vec3& target, int areaMask,
          NavMeshPath& path) {
  if (!mesh) {
    path.ClearCorners();
    return false;
  }
  return mesh->CalculatePath(source, target, areaMask, path);
}

}  // namespace

bool NavMesh::SamplePosition(const Vec3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
  return Sample(DefaultMesh(), source, hit, maxDistance, areaMask);
}

bool NavMesh::SamplePosition(const Vec3& source, NavMeshHit& hit, float maxDistance,
                             const NavMeshQueryFilter& filter) {
  return Sample(MeshFor(filter), source, hit, maxDistance, filter.areaMask);
}

bool NavMesh::CalculatePath(const Vec3& source, const Vec3& target, int areaMask,
                            NavMeshPath& path) {
  return Path(DefaultMesh(), source, target, areaMask, path);
}

bool NavMesh::CalculatePath(const Vec3& source, const Vec3& target,
                            const NavMeshQueryFilter& filter, NavMeshPath& path) {
  return Path(MeshFor(filter), source, target, filter.areaMask, path);
}

bool NavMesh::Raycast(const Vec3& source, const Vec3& target, NavMeshHit& hit, int areaMask) {
  const NavMeshData* mesh = DefaultMesh();
  if (!mesh) {
    hit = {};
    hit.position = source;
    // The return value alone does not tell a missing mesh from an unblocked walk, as both give
    // false.
    return false;
  }
  return mesh->Raycast(source, target, areaMask, hit);
}

int NavMesh::GetAreaFromName(std::string_view name) {
  return NavAreas::GetAreaFromName(name);
}

int NavMesh::GetSettingsCount() {
  return NavAgentTypes::Count();
}

const NavMeshBuildSettings& NavMesh::GetSettingsByIndex(int index) {
  // Static because a reference to it is returned. The name is cleared along with the id, so the
  // entry does not pass for a default agent type.
  static const NavMeshBuildSettings none = [] {
    NavMeshBuildSettings s;
    s.agentTypeID = -1;
    s.name.clear();
    return s;
  }();
  return index >= 0 && index < NavAgentTypes::Count() ? NavAgentTypes::At(index) : none;
}

}  // namespace engine
