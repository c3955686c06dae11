#pragma once
// The unit primitives the renderer draws MeshVisuals with. Each fits the box from -0.5 to 0.5 on
// every axis, so a visual's size scales it to its extents in metres. A capsule keeps round ends
// whatever its length: it is built for the ratio of its height to its width (see
// CapsuleRatioBucket), and visuals of one ratio share a mesh.

#include <cstdint>
#include <vector>

#include "platform/math/Types.h"
#include "platform/scenefx/MeshVisual.h"

namespace engine::render {

struct MeshVertex {
  Vec3 position{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // triangles; seen from outside, cross(b - a, c - a) is outwards
};

// Meshes by id: the five fixed shapes first, then one capsule per ratio bucket.
inline constexpr int kCapsuleBuckets = 57;  // height / width from 1 to 8 in steps of 1/8
inline constexpr int kMeshIdCount = 6 + kCapsuleBuckets;

// The bucket of a capsule sized `size`: its height over its larger width, 1..8.
int CapsuleRatioBucket(const Vec3& size);
float CapsuleBucketRatio(int bucket);
// The mesh id of a visual of this shape and size.
int MeshIdFor(PrimitiveShape shape, const Vec3& size);

MeshData BuildPrimitiveMesh(PrimitiveShape shape);
MeshData BuildCapsuleMesh(float heightOverWidth);
MeshData BuildMeshById(int meshId);

}  // namespace engine::render
