#pragma once
// A baked navigation mesh of one agent type, and the queries on it. Queries share one Detour
// query object and scratch buffers, so they allocate nothing but must run on one thread.

#include <cstdint>
#include <memory>

#include "platform/math/Types.h"
#include "platform/nav/NavMeshPath.h"
#include "platform/nav/NavTypes.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

class NavMeshData {
 public:
  // Takes ownership of a Detour mesh built by NavMeshBuilder.
  NavMeshData(std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> mesh,
              const NavMeshBuildSettings& settings);
  ~NavMeshData();
  NavMeshData(const NavMeshData&) = delete;
  NavMeshData& operator=(const NavMeshData&) = delete;

  const NavMeshBuildSettings& Settings() const { return settings; }
  int PolygonCount() const;

  // Nearest mesh point within maxDistance (3-D) of `point` on the areas of `areaMask`.
  NavMeshHit SamplePosition(const Vec3& point, float maxDistance, int areaMask) const;
  // Path between two points (each snapped to the mesh within a small distance). True for a
  // complete or partial path; `path` holds the status and corners either way.
  bool CalculatePath(const Vec3& from, const Vec3& to, int areaMask, NavMeshPath& path) const;
  // Walks the mesh surface from `from` straight towards `to`. True when a wall (or an area
  // outside the mask) stops the walk before `to`; `hit` then holds the stop point and the
  // wall's normal. A start off the mesh is blocked at once (true, hit at `from`).
  bool Raycast(const Vec3& from, const Vec3& to, int areaMask, NavMeshHit& hit) const;

  // ---- Detour access for the agent simulation in this module
  struct Snap {
    uint32_t polygon = 0;  // 0: nothing found
    Vec3 point{0.0f};
  };
  // Nearest polygon point within maxDistance (3-D); polygon 0 when there is none.
  Snap Nearest(const Vec3& point, float maxDistance, const dtQueryFilter& filter) const;
  void MakeFilter(int areaMask, dtQueryFilter& filter) const;
  dtNavMeshQuery& Query() const { return *query; }
  uint32_t* PolygonScratch() const { return pathScratch.get(); }  // kMaxPathPolygons refs
  const dtNavMesh& Mesh() const { return *mesh; }
  static int AreaOfFlags(uint16_t flags);

  // Every query snaps endpoints this close to the mesh (metres).
  static constexpr float kEndpointSnapDistance = 1.0f;
  // Polygons a single path may cross (longer routes end as partial paths).
  static constexpr int kMaxPathPolygons = 1024;

 private:
  std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> mesh;
  std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query;
  NavMeshBuildSettings settings;
  std::unique_ptr<uint32_t[]> pathScratch;  // polygon refs of the last path search
  std::unique_ptr<float[]> cornerScratch;   // x, y, z per straight-path corner
};

}  // namespace engine
