/*
 * Turns a base height and a list of hills into a square grid of heights, and answers everything
 * from that grid. ProfileAt gives the smooth height at a point, and Grid samples it once and
 * caches the result. The collision shape, the triangles and the height lookup all read the cached
 * samples, not the smooth profile, so they agree with each other between grid points too. A new
 * description must clear the cache before the shape is described again.
 */
#include "platform/physics/HeightfieldGround.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(engine::HeightfieldGround);

namespace engine {

int HeightfieldGround::Resolution() const {
  // At least two points a side, so that n - 1, which other methods divide by, is never zero.
  return std::clamp(int(resolution), 2, 1025);
}

void HeightfieldGround::SetDescription(const Vec2& newSize, int newResolution, float newBaseHeight,
                                       std::vector<GroundHill> newHills) {
  size = newSize;
  resolution = newResolution;
  baseHeight = newBaseHeight;
  hills = std::move(newHills);
  // This comes before ShapeChanged, which may call DescribeShape and through it Grid; otherwise
  // the old heights would go out with the new size.
  gridBuilt = false;
  ShapeChanged();
}

float HeightfieldGround::ProfileAt(float localX, float localZ) const {
  float height = baseHeight;
  for (const GroundHill& hill : hills) {
    // Written as a negation so that a NaN radius is skipped along with zero and negative ones.
    if (!(hill.radius > 0)) continue;
    const float dx = localX - hill.centre.x;
    const float dz = localZ - hill.centre.y;
    // The squared distance as a share of the squared radius, so no root is needed. For radius 10,
    // height 4 and a point 5 away, t2 is 0.25 and the hill adds 4 * 0.75 * 0.75 = 2.25.
    const float t2 = (dx * dx + dz * dz) / (hill.radius * hill.radius);
    // (1 - t^2)^2: flat at the top, and meeting the ground around it without a crease.
    if (t2 < 1.0f) height += hill.height * (1.0f - t2) * (1.0f - t2);
  }
  return height;
}

Vec3 HeightfieldGround::LocalPoint(int column, int row) const {
  const int n = Resolution();
  // The first and last columns lie exactly on the edges: with size 100 and 51 points the step is
  // 2, column 0 is at -50 and column 25 at 0.
  const float x = -size.x * 0.5f + size.x * float(column) / float(n - 1);
  const float z = -size.y * 0.5f + size.y * float(row) / float(n - 1);
  return {x, Grid()[size_t(row) * size_t(n) + size_t(column)], z};
}

const std::vector<float>& HeightfieldGround::Grid() const {
  if (gridBuilt) return grid;
  const int n = Resolution();
  grid.resize(size_t(n) * size_t(n));
  for (int row = 0; row < n; ++row) {
    const float z = -size.y * 0.5f + size.y * float(row) / float(n - 1);
    for (int column = 0; column < n; ++column) {
      const float x = -size.x * 0.5f + size.x * float(column) / float(n - 1);
      grid[size_t(row) * size_t(n) + size_t(column)] = ProfileAt(x, z);
    }
  }
  gridBuilt = true;
  return grid;
}

float HeightfieldGround::GridHeightAt(float localX, float localZ) const {
  const int n = Resolution();
  const std::vector<float>& h = Grid();
  const auto cell = [n](float local, float extent, int& index) {
    // Position in grid steps, held inside the grid. With extent 100 and 51 points, local 13 gives
    // 0.63 * 50 = 31.5, which is cell 31 and fraction 0.5.
    const float f =
        extent > 0 ? std::clamp((local / extent + 0.5f) * float(n - 1), 0.0f, float(n - 1)) : 0.0f;
    // The far edge belongs to the last cell with fraction 1, so the reads at index + 1 stay inside
    // the grid.
    index = std::min(int(f), n - 2);
    return f - float(index);
  };
  int i = 0;
  int j = 0;
  const float u = cell(localX, size.x, i);
  const float v = cell(localZ, size.y, j);
  const auto at = [&](int column, int row) { return h[size_t(row) * size_t(n) + size_t(column)]; };
  // The same split as the collision shape: the diagonal from (i + 1, j) to (i, j + 1).
  if (u + v <= 1.0f) {
    const float h00 = at(i, j);
    return h00 + u * (at(i + 1, j) - h00) + v * (at(i, j + 1) - h00);
  }
  // The other half of the cell is a plane through its far corner, so the weights are measured back
  // from that corner.
  const float h11 = at(i + 1, j + 1);
  return h11 + (1.0f - u) * (at(i, j + 1) - h11) + (1.0f - v) * (at(i + 1, j) - h11);
}

float HeightfieldGround::HeightAt(float x, float z) const {
  const Transform& transform = GetTransform();
  const Vec3 local = transform.InverseTransformPoint(Vec3(x, 0.0f, z));
  const float height = GridHeightAt(local.x, local.z);
  return transform.TransformPoint(Vec3(local.x, height, local.z)).y;
}

void HeightfieldGround::AppendTriangles(std::vector<Vec3>& vertices,
                                        std::vector<uint32_t>& indices) const {
  const int n = Resolution();
  const Transform& transform = GetTransform();
  // The vectors may already hold another mesh, so the new indices start after its vertices.
  const uint32_t first = uint32_t(vertices.size());
  vertices.reserve(vertices.size() + size_t(n) * size_t(n));
  for (int row = 0; row < n; ++row) {
    for (int column = 0; column < n; ++column) {
      vertices.push_back(transform.TransformPoint(LocalPoint(column, row)));
    }
  }
  indices.reserve(indices.size() + size_t(n - 1) * size_t(n - 1) * 6);
  const auto index = [&](int column, int row) { return first + uint32_t(row * n + column); };
  for (int row = 0; row + 1 < n; ++row) {
    for (int column = 0; column + 1 < n; ++column) {
      // cross(b - a, c - a) points up (+y) for both halves of the cell.
      indices.insert(indices.end(),
                     {index(column, row), index(column, row + 1), index(column + 1, row)});
      indices.insert(indices.end(),
                     {index(column + 1, row), index(column, row + 1), index(column + 1, row + 1)});
    }
  }
}

ColliderShape HeightfieldGround::DescribeShape() const {
  HeightfieldShape field;
  field.size = size;
  field.samplesX = Resolution();
  field.samplesZ = Resolution();
  field.heights = Grid();
  return field;
}

}  // namespace engine
