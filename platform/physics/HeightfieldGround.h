#pragma once
// Terrain-like ground: a grid of heights over a `size` x/z rectangle centred on its object,
// authored as a base height plus smooth hills. It collides as a heightfield and hands its
// triangles to whoever needs the same surface (the navigation bake, the renderer).

#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"

namespace engine {

// A round rise (or, with a negative height, a hollow) that eases to nothing at its radius.
struct GroundHill {
  Vec2 centre{0.0f};  // x, z in the ground's own space
  float radius = 10.0f;
  float height = 1.0f;

  template <class V>
  void Fields(V& v) {
    v("centre", centre);
    v("radius", radius);
    v("height", height);
  }
};

class HeightfieldGround final : public Collider {
 public:
  template <class V>
  void Fields(V& v) {
    v("size", size);
    v("resolution", resolution);
    v("baseHeight", baseHeight);
    v("hills", hills);
  }

  const Vec2& Size() const { return size; }
  int Resolution() const;  // grid points along each side, 2..1025
  float BaseHeight() const { return baseHeight; }
  const std::vector<GroundHill>& Hills() const { return hills; }
  // Replaces the description and rebuilds the grid and the collision shape.
  void SetDescription(const Vec2& size, int resolution, float baseHeight,
                      std::vector<GroundHill> hills);

  // World height of the surface above or below (x, z); outside the rectangle, the nearest
  // edge's. Exactly the surface the collider and the triangles have.
  float HeightAt(float x, float z) const;
  // Appends the surface in world space, each triangle wound to face up.
  void AppendTriangles(std::vector<Vec3>& vertices, std::vector<uint32_t>& indices) const;

  ColliderShape DescribeShape() const override;

 private:
  const std::vector<float>& Grid() const;  // built on first use
  float ProfileAt(float localX, float localZ) const;
  float GridHeightAt(float localX, float localZ) const;
  Vec3 LocalPoint(int column, int row) const;

  Vec2 size{100.0f, 100.0f};
  int32_t resolution = 51;
  float baseHeight = 0.0f;
  std::vector<GroundHill> hills;

  mutable std::vector<float> grid;  // grid[row * Resolution() + column]
  mutable bool gridBuilt = false;
};

}  // namespace engine
