#pragma once
// Bakes navigation meshes with Recast: the input's triangles are voxelised per tile, walls and
// ledges and low ceilings are removed, obstacle footprints are cut out, the walkable area is
// shrunk by the agent's radius, and the rest becomes Detour polygons (flag = area bit).
// Tiles are independent, so they bake on several threads; the result does not depend on the
// number of threads.

#include <memory>
#include <string>

#include "platform/nav/NavMeshBuildInput.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavTypes.h"

namespace engine {

struct NavMeshBuildResult {
  std::unique_ptr<NavMeshData> mesh;  // empty when the bake failed
  std::string error;                  // why it failed
  int tileCount = 0;                  // tiles holding polygons
  int polygonCount = 0;
};

class NavMeshBuilder {
 public:
  NavMeshBuilder() = delete;

  // threads: 0 uses the machine's cores (at most one per tile), 1 bakes on the caller's thread.
  static NavMeshBuildResult Build(const NavMeshBuildInput& input,
                                  const NavMeshBuildSettings& settings, int threads = 0);
};

}  // namespace engine
