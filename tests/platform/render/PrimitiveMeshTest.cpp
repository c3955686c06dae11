// The unit primitives: they fill the unit box exactly, face outwards, and a capsule of any length
// keeps round ends once scaled to its visual's size.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/render/PrimitiveMesh.h"

namespace engine::render {
namespace {

struct ShapeCase {
  PrimitiveShape shape;
  Vec3 min, max;  // expected bounds
};

class PrimitiveMeshShapes : public testing::TestWithParam<ShapeCase> {};

void ExpectFillsTheUnitBoxFacingOutwards(const ShapeCase& c, const MeshData& mesh) {
  ASSERT_FALSE(mesh.indices.empty());
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  Vec3 lo(1e9f), hi(-1e9f);
  for (const MeshVertex& v : mesh.vertices) {
    lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
  }
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(lo[a], c.min[a], 1e-4f) << "axis " << a;
    EXPECT_NEAR(hi[a], c.max[a], 1e-4f) << "axis " << a;
  }
  // Every shape is convex around its centre: a triangle facing outwards turns away from it.
  int inward = 0;
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    const Vec3 a = mesh.vertices[mesh.indices[i]].position;
    const Vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
    const Vec3 d = mesh.vertices[mesh.indices[i + 2]].position;
    const Vec3 face = glm::cross(b - a, d - a);
    if (glm::length(face) < 1e-9f) continue;  // the poles' slivers
    const Vec3 centroid = (a + b + d) / 3.0f;
    const Vec3 outwards = c.shape == PrimitiveShape::Plane ? Vec3(0, 1, 0) : centroid;
    if (glm::dot(face, outwards) <= 0) ++inward;
  }
  EXPECT_EQ(inward, 0);
}

TEST_P(PrimitiveMeshShapes, FillTheUnitBoxAndFaceOutwardsAtEveryDetail) {
  const ShapeCase& c = GetParam();
  for (int detail = 0; detail < kDetailLevels; ++detail) {
    SCOPED_TRACE(detail);
    ExpectFillsTheUnitBoxFacingOutwards(c, BuildPrimitiveMesh(c.shape, detail));
  }
}

INSTANTIATE_TEST_SUITE_P(
    All, PrimitiveMeshShapes,
    testing::Values(ShapeCase{PrimitiveShape::Box, Vec3(-0.5f), Vec3(0.5f)},
                    ShapeCase{PrimitiveShape::Sphere, Vec3(-0.5f), Vec3(0.5f)},
                    ShapeCase{PrimitiveShape::Capsule, Vec3(-0.5f), Vec3(0.5f)},
                    ShapeCase{PrimitiveShape::Cylinder, Vec3(-0.5f), Vec3(0.5f)},
                    ShapeCase{PrimitiveShape::Cone, Vec3(-0.5f), Vec3(0.5f)},
                    ShapeCase{PrimitiveShape::Plane, Vec3(-0.5f, 0, -0.5f), Vec3(0.5f, 0, 0.5f)}));

TEST(PrimitiveMesh, CapsuleEndsStayRoundAtTheirVisualsSize) {
  // A pup's body: 0.42 m long, 0.2 m thick, so its ends are half-spheres of radius 0.1 whose
  // centres sit 0.11 m from the middle.
  const Vec3 size(0.2f, 0.42f, 0.2f);
  const MeshData mesh = BuildMeshById(MeshIdFor(PrimitiveShape::Capsule, size));
  int capPoints = 0;
  for (const MeshVertex& v : mesh.vertices) {
    const Vec3 p = v.position * size;  // as the renderer scales it
    if (std::abs(p.y) < 0.11f) continue;
    const Vec3 centre(0, p.y > 0 ? 0.11f : -0.11f, 0);
    EXPECT_NEAR(glm::length(p - centre), 0.1f, 2e-3f) << p.x << " " << p.y << " " << p.z;
    ++capPoints;
  }
  EXPECT_GT(capPoints, 100);
}

TEST(PrimitiveMesh, CapsuleBucketsCoverShortAndLongCapsules) {
  struct Case {
    Vec3 size;
    float ratio;
  };
  for (const Case& c : {Case{{1, 1, 1}, 1}, Case{{1, 0.2f, 1}, 1}, Case{{0.5f, 2, 0.5f}, 4},
                        Case{{0.3f, 0.6f, 0.2f}, 2}, Case{{1, 50, 1}, 8}, Case{{0, 1, 0}, 1}}) {
    const int bucket = CapsuleRatioBucket(c.size);
    ASSERT_GE(bucket, 0);
    ASSERT_LT(bucket, kCapsuleBuckets);
    EXPECT_FLOAT_EQ(CapsuleBucketRatio(bucket), c.ratio) << c.size.x << "x" << c.size.y;
  }
  EXPECT_EQ(MeshIdFor(PrimitiveShape::Box, {1, 9, 1}), int(PrimitiveShape::Box));
}

TEST(PrimitiveMesh, TheCoarseDetailOfRoundShapesHasAtMostHalfTheTriangles) {
  const Vec3 body(0.2f, 0.42f, 0.2f);
  for (int meshId : {int(PrimitiveShape::Sphere), int(PrimitiveShape::Cylinder),
                     int(PrimitiveShape::Cone), MeshIdFor(PrimitiveShape::Capsule, body)}) {
    SCOPED_TRACE(meshId);
    const MeshData fine = BuildMeshById(meshId);
    const MeshData coarse = BuildMeshById(CoarseMeshId(meshId));
    EXPECT_LE(coarse.indices.size() * 2, fine.indices.size());
    EXPECT_LT(coarse.vertices.size(), fine.vertices.size());
  }
  // A coarse capsule keeps its proportions: it is built for the same ratio.
  const MeshData capsule = BuildMeshById(CoarseMeshId(MeshIdFor(PrimitiveShape::Capsule, body)));
  float top = 0;
  for (const MeshVertex& v : capsule.vertices) top = std::max(top, v.position.y);
  EXPECT_NEAR(top, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace engine::render
