#pragma once
// A computed path: its status and corners (start, turning points, end). Reuse one object for
// repeated queries: its corner storage is reserved once and then only refilled.

#include <span>
#include <vector>

#include "platform/math/Types.h"
#include "platform/nav/NavTypes.h"

namespace engine {

class NavMeshPath {
 public:
  static constexpr int kMaxCorners = 256;

  NavMeshPath() { corners.reserve(kMaxCorners); }

  NavMeshPathStatus Status() const { return status; }
  std::span<const Vec3> Corners() const { return corners; }
  int CornerCount() const { return static_cast<int>(corners.size()); }
  float Length() const;  // sum of the corner-to-corner distances
  void ClearCorners();   // empty and invalid

 private:
  friend class NavMeshData;
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  std::vector<Vec3> corners;
};

}  // namespace engine
