#pragma once
// Navigation-mesh queries for game code, on the current world's baked meshes. Every query
// fails quietly (false, nothing found) when there is no world, no navigation system or no mesh.
// The area-mask forms use the first agent type that has a mesh; the filter forms pick one.

#include <string_view>

#include "platform/math/Types.h"
#include "platform/nav/NavMeshPath.h"
#include "platform/nav/NavTypes.h"

namespace engine {

class NavMesh {
 public:
  NavMesh() = delete;

  static constexpr int AllAreas = kNavAllAreas;

  // Nearest mesh point within maxDistance of sourcePosition.
  static bool SamplePosition(const Vec3& sourcePosition, NavMeshHit& hit, float maxDistance,
                             int areaMask);
  static bool SamplePosition(const Vec3& sourcePosition, NavMeshHit& hit, float maxDistance,
                             const NavMeshQueryFilter& filter);
  // True for a complete or partial path; `path` holds its status and corners.
  static bool CalculatePath(const Vec3& source, const Vec3& target, int areaMask,
                            NavMeshPath& path);
  static bool CalculatePath(const Vec3& source, const Vec3& target,
                            const NavMeshQueryFilter& filter, NavMeshPath& path);
  // True when the walk along the surface is blocked before target.
  static bool Raycast(const Vec3& source, const Vec3& target, NavMeshHit& hit, int areaMask);

  static int GetAreaFromName(std::string_view name);  // -1 for an unknown area
  // The agent types in their stable order ("Humanoid", id 0, first). An index out of range
  // gives settings with agentTypeID -1.
  static int GetSettingsCount();
  static const NavMeshBuildSettings& GetSettingsByIndex(int index);
};

}  // namespace engine
