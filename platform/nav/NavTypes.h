#pragma once
// Plain values of the navigation layer: query results, query filters, build settings of an agent
// type and obstacle boxes. Areas are indices 0..NavAreas::kMaxAreas-1; an area mask has bit i set
// for area i, and -1 means every area.

#include <string>

#include "platform/math/Types.h"

namespace engine {

inline constexpr int kNavAllAreas = -1;

enum class NavMeshPathStatus {
  PathComplete,  // reaches the target
  PathPartial,   // ends at the reachable point nearest the target
  PathInvalid,   // no path: an endpoint is off the mesh, or nothing was computed
};

// Result of SamplePosition / Raycast. `mask` is the area bit of the polygon that was hit.
struct NavMeshHit {
  Vec3 position{0.0f};
  Vec3 normal{0.0f};  // Raycast only: the wall's normal in the horizontal plane
  float distance = 0.0f;
  int mask = 0;
  bool hit = false;
};

// Which mesh (agent type) and which areas a query may use.
struct NavMeshQueryFilter {
  int agentTypeID = 0;
  int areaMask = kNavAllAreas;
};

// One agent type and how its mesh is baked. Lengths in metres, slope in degrees.
struct NavMeshBuildSettings {
  int agentTypeID = 0;
  std::string name = "Humanoid";
  float agentRadius = 0.3f;
  float agentHeight = 1.0f;
  float agentClimb = 0.4f;     // highest step walked up
  float agentSlope = 45.0f;    // steepest walkable ground
  float voxelSize = 0.0f;      // horizontal cell size; 0 picks two thirds of agentRadius
  float voxelHeight = 0.0f;    // vertical cell size; 0 picks voxelSize / 2
  int tileSize = 128;          // cells per tile side; tiles bake in parallel
  float minRegionArea = 2.0f;  // square metres; smaller islands are dropped
};

// A closed box that blocks walking over its footprint (a rotated rectangle on the ground) for
// every floor from which it reaches into the agent's head room, up to its top. Baked geometry
// is hollow, so a solid box needs this besides (or instead of) its faces.
struct NavObstacleBox {
  Vec3 center{0.0f};
  Vec3 halfExtents{0.5f};
  float yawDegrees = 0.0f;   // about +y; positive turns +z towards +x
  bool walkableTop = false;  // a platform: its own top face stays walkable
};

}  // namespace engine
