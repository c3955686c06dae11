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

// Meshes by id: the six fixed shapes first, then one capsule per ratio bucket, all at full
// detail; then the same again at the coarse detail, which round shapes too small on screen to
// show the difference are drawn with (boxes and planes have one detail only).
inline constexpr int kCapsuleBuckets = 57;  // height / width from 1 to 8 in steps of 1/8
inline constexpr int kShapeMeshCount = 6 + kCapsuleBuckets;
// 0 full: 16 segments, 10 rings; 1 coarse: 8 and 6, a third of a sphere's vertices and at most
// half of any round shape's triangles.
inline constexpr int kDetailLevels = 2;
inline constexpr int kMeshIdCount = kShapeMeshCount * kDetailLevels;

// The bucket of a capsule sized `size`: its height over its larger width, 1..8.
int CapsuleRatioBucket(const Vec3& size);
float CapsuleBucketRatio(int bucket);
// The full-detail mesh id of a visual of this shape and size.
int MeshIdFor(PrimitiveShape shape, const Vec3& size);
// The coarse mesh of a full-detail id; the id itself for shapes with one detail.
int CoarseMeshId(int meshId);

MeshData BuildPrimitiveMesh(PrimitiveShape shape, int detail = 0);
MeshData BuildCapsuleMesh(float heightOverWidth, int detail = 0);
MeshData BuildMeshById(int meshId);

}  // namespace engine::render
