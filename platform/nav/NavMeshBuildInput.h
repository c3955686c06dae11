#pragma once
// What a navigation mesh is baked from: world-space triangles, each with an area, and obstacle
// boxes. A triangle can be walked on only from the side its winding faces: (b - a) x (c - a)
// must point up (clockwise seen from above, with x right and z forward).

#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/Types.h"
#include "platform/nav/NavTypes.h"

namespace engine {

class NavMeshBuildInput {
 public:
  // area: a NavAreas index; "Not Walkable" or an invalid index keeps the triangle off the mesh.
  void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, int area);
  // Three indices per triangle into `vertices`; triangles with an index out of range are skipped.
  void AddTriangles(std::span<const Vec3> vertices, std::span<const uint32_t> indices, int area);
  // Flat rectangle at height y facing up: the walkable top of a box or a floor.
  void AddQuad(const Vec3& center, float halfX, float halfZ, float yawDegrees, int area);
  void AddObstacle(const NavObstacleBox& box);
  void Clear();

  bool Empty() const { return areas.empty(); }
  int TriangleCount() const { return static_cast<int>(areas.size()); }
  std::span<const float> Vertices() const { return vertices; }  // x, y, z per vertex
  std::span<const int> Triangles() const { return triangles; }  // three vertex indices each
  std::span<const uint8_t> Areas() const { return areas; }      // one per triangle
  std::span<const NavObstacleBox> Obstacles() const { return obstacles; }

 private:
  int AddVertex(const Vec3& v);

  std::vector<float> vertices;
  std::vector<int> triangles;
  std::vector<uint8_t> areas;
  std::vector<NavObstacleBox> obstacles;
};

}  // namespace engine
