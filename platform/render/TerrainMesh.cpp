/*
 * Turns a heightfield ground into a triangle mesh with smooth normals and mottled grass colours,
 * and hashes the ground's description and transform so that a caller can tell when its mesh is out
 * of date. The build replaces whatever its output held, so one buffer can be reused for several
 * grounds.
 */
#include "platform/render/TerrainMesh.h"

#include <algorithm>
#include <cstring>
#include <glm/geometric.hpp>

#include "platform/engine/Transform.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/HeightfieldGround.h"

namespace engine::render {
namespace {

constexpr Vec3 kGrass{0.34f, 0.5f, 0.22f};
constexpr Vec3 kDryGrass{0.5f, 0.55f, 0.3f};

uint64_t Mix(uint64_t hash, const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;  // FNV-1a
  return hash;
}
// Hashes the value's raw bytes, so T must be a plain type without padding: stray padding bytes
// could make equal values hash differently.
template <class T>
uint64_t Mix(uint64_t hash, const T& value) {
  return Mix(hash, &value, sizeof(T));
}

}  // namespace

uint64_t TerrainFingerprint(const HeightfieldGround& ground) {
  uint64_t h = 14695981039346656037ull;
  h = Mix(h, ground.GetHandle().Id());
  h = Mix(h, ground.Size());
  h = Mix(h, ground.Resolution());
  h = Mix(h, ground.BaseHeight());
  for (const GroundHill& hill : ground.Hills()) {
    h = Mix(h, hill.centre);
    h = Mix(h, hill.radius);
    h = Mix(h, hill.height);
  }
  const Transform& t = ground.GetTransform();
  h = Mix(h, t.Position());
  h = Mix(h, t.Rotation());
  return h;
}

void BuildTerrainMesh(const HeightfieldGround& ground, TerrainMeshData& out) {
  std::vector<Vec3> positions;
  out.indices.clear();
  ground.AppendTriangles(positions, out.indices);
  out.vertices.assign(positions.size(), {});
  for (size_t i = 0; i < positions.size(); ++i) out.vertices[i].position = positions[i];

  std::vector<Vec3> normals(positions.size(), Vec3(0.0f));
  for (size_t i = 0; i + 2 < out.indices.size(); i += 3) {
    const uint32_t a = out.indices[i], b = out.indices[i + 1], c = out.indices[i + 2];
    // Left unnormalised on purpose: the length is twice the triangle's area, so larger faces weigh
    // more in the normal of a shared vertex.
    const Vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    normals[a] += face, normals[b] += face, normals[c] += face;
  }
  float low = 0, high = 0;
  if (!positions.empty()) {
    low = high = positions[0].y;
    for (const Vec3& p : positions) low = std::min(low, p.y), high = std::max(high, p.y);
  }
  for (size_t i = 0; i < positions.size(); ++i) {
    TerrainVertex& v = out.vertices[i];
    // A vertex whose faces sum to zero has no direction to normalise, so it points straight up.
    v.normal = glm::length(normals[i]) > 0 ? glm::normalize(normals[i]) : Vec3(0, 1, 0);
    if (v.normal.y < 0) v.normal = -v.normal;
    // A little variation keeps a large flat field from reading as one flat colour.
    const float rise = high > low ? (v.position.y - low) / (high - low) : 0.5f;
    const float patch = math::PerlinNoise(v.position.x * 0.07f, v.position.z * 0.07f);
    // With patch at 0.5 the lowest point takes 0.15 of the dry colour and the highest 0.6; a level
    // field has rise 0.5 and gets 0.375.
    v.color =
        glm::mix(kGrass, kDryGrass, math::Clamp01(0.15f + 0.45f * rise + 0.35f * (patch - 0.5f)));
    v.color *= 0.9f + 0.2f * patch;
  }
}

}  // namespace engine::render
