#pragma once
// The baked meshes of one world, one per agent type. Agents look their mesh up here by agent
// type; the revision changes whenever a mesh is replaced, which tells agents to bind again
// before they touch the old one.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/nav/NavMeshData.h"

namespace engine {

class NavMeshSet {
 public:
  // Replaces the mesh of the same agent type, or adds it. Null is ignored.
  void Put(std::unique_ptr<NavMeshData> mesh);
  void Remove(int agentTypeID);
  void Clear();

  const NavMeshData* Find(int agentTypeID) const;  // null when that type has no mesh
  bool Empty() const { return meshes.empty(); }
  uint32_t Revision() const { return revision; }

 private:
  std::vector<std::unique_ptr<NavMeshData>> meshes;
  uint32_t revision = 1;
};

}  // namespace engine
