/*
 * Keeps at most one mesh per agent type in a short list searched in order, and raises the revision
 * with each change.
 */
#include "platform/nav/NavMeshSet.h"

#include <algorithm>

namespace engine {

void NavMeshSet::Put(std::unique_ptr<NavMeshData> mesh) {
  if (!mesh) return;
  ++revision;
  const int type = mesh->Settings().agentTypeID;
  for (auto& existing : meshes) {
    if (existing->Settings().agentTypeID == type) {
      // Destroys the old mesh, so pointers to it from Find() end here.
      existing = std::move(mesh);
      return;
    }
  }
  meshes.push_back(std::move(mesh));
}

void NavMeshSet::Remove(int agentTypeID) {
  // Raised even when no mesh matches.
  ++revision;
  std::erase_if(meshes, [&](const auto& m) { return m->Settings().agentTypeID == agentTypeID; });
}

void NavMeshSet::Clear() {
  ++revision;
  meshes.clear();
}

const NavMeshData* NavMeshSet::Find(int agentTypeID) const {
  for (const auto& m : meshes)
    if (m->Settings().agentTypeID == agentTypeID) return m.get();
  return nullptr;
}

}  // namespace engine
