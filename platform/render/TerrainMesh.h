#pragma once
// The heightfield ground as a drawable surface: its triangles in world space with smooth
// normals and a grass colour that darkens in hollows and lightens on rises. Rebuilt only when
// the ground's description or position changes.

#include <cstdint>
#include <vector>

#include "platform/math/Types.h"

namespace engine {
class HeightfieldGround;
}

namespace engine::render {

struct TerrainVertex {
  Vec3 position{0.0f};
  Vec3 normal{0, 1, 0};
  Vec3 color{1.0f};
};

struct TerrainMeshData {
  std::vector<TerrainVertex> vertices;
  std::vector<uint32_t> indices;
};

// A fingerprint of everything the surface depends on; equal prints mean the same surface.
uint64_t TerrainFingerprint(const HeightfieldGround& ground);
void BuildTerrainMesh(const HeightfieldGround& ground, TerrainMeshData& out);

}  // namespace engine::render
