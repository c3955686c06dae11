/*
 * Gathers bake geometry into flat arrays that must grow in step: triangle t has its indices at 3t
 * to 3t + 2 and its area at t. Vertices are appended without merging equal ones.
 */
#include "platform/nav/NavMeshBuildInput.h"

#include "platform/math/MathUtil.h"
#include "platform/nav/NavAreas.h"

namespace engine {
namespace {

uint8_t StoredArea(int area) {
  return static_cast<uint8_t>(NavAreas::IsValid(area) ? area : NavAreas::kNotWalkable);
}

}  // namespace

int NavMeshBuildInput::AddVertex(const Vec3& v) {
  // Taken before the insert: with 12 floats stored, the new vertex is number 4.
  const int index = static_cast<int>(vertices.size() / 3);
  vertices.insert(vertices.end(), {v.x, v.y, v.z});
  return index;
}

void NavMeshBuildInput::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, int area) {
  const int ia = AddVertex(a), ib = AddVertex(b), ic = AddVertex(c);
  triangles.insert(triangles.end(), {ia, ib, ic});
  areas.push_back(StoredArea(area));
}

void NavMeshBuildInput::AddTriangles(std::span<const Vec3> source,
                                     std::span<const uint32_t> indices, int area) {
  // Source indices count from 0, so they are shifted past the vertices already held: with 4
  // present, index 2 becomes 6.
  const int base = static_cast<int>(vertices.size() / 3);
  const size_t count = source.size();
  vertices.reserve(vertices.size() + source.size() * 3);
  for (const Vec3& v : source) vertices.insert(vertices.end(), {v.x, v.y, v.z});
  // One or two indices left over at the end are ignored.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a >= count || b >= count || c >= count) continue;
    triangles.insert(triangles.end(), {base + static_cast<int>(a), base + static_cast<int>(b),
                                       base + static_cast<int>(c)});
    areas.push_back(StoredArea(area));
  }
}

void NavMeshBuildInput::AddQuad(const Vec3& center, float halfX, float halfZ, float yawDegrees,
                                int area) {
  const Quat turn = math::AngleAxis(yawDegrees, Vec3Up);
  const Vec3 right = math::Rotate(turn, Vec3Right) * halfX;
  const Vec3 forward = math::Rotate(turn, Vec3Forward) * halfZ;
  // With yaw 0 and both halves 1, the first triangle's edges from p00 are (0, 0, 2) and (2, 0, 2),
  // whose cross product is (0, 4, 0), pointing up.
  const Vec3 p00 = center - right - forward, p10 = center + right - forward;
  const Vec3 p11 = center + right + forward, p01 = center - right + forward;
  // Wound so that the normal points up.
  AddTriangle(p00, p01, p11, area);
  AddTriangle(p00, p11, p10, area);
}

void NavMeshBuildInput::AddObstacle(const NavObstacleBox& box) {
  obstacles.push_back(box);
}

void NavMeshBuildInput::Clear() {
  vertices.clear();
  triangles.clear();
  areas.clear();
  obstacles.clear();
}

}  // namespace engine
