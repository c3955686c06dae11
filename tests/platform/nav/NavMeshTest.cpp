/*
 * Bakes small hand-built grounds into navigation meshes and checks what the meshes answer:
 * raycasts, nearest points, paths, area masks and the errors of bad input. Tests that need a mesh
 * fill a NavMeshBuildInput, pass it through Bake and query the result. Those that expect a build
 * to fail call NavMeshBuilder::Build directly, since Bake counts an error as a test failure. The
 * area table behind NavAreas is shared by all the tests, so the ones about masks and names reset
 * it first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/nav/NavAreas.h"
#include "platform/nav/NavMeshBuilder.h"
#include "tests/platform/nav/NavTestGround.h"

namespace engine {
namespace {

// True when segment a-b passes through the box's footprint (sampled every 2 cm).
bool CrossesFootprint(const Vec3& a, const Vec3& b, const NavObstacleBox& box) {
  const float yaw = box.yawDegrees * 3.14159265f / 180.0f;
  const float c = std::cos(yaw), s = std::sin(yaw);
  // At least one step keeps the division below defined when both ends coincide; a 12 m segment
  // gets about 600 samples.
  const int steps = std::max(1, static_cast<int>(glm::distance(a, b) / 0.02f));
  for (int i = 0; i <= steps; ++i) {
    const Vec3 p = a + (b - a) * (static_cast<float>(i) / steps) - box.center;
    // Into the box's frame: inverse of a turn that takes +z towards +x.
    const float lx = p.x * c - p.z * s, lz = p.x * s + p.z * c;
    // Height is ignored, and the strict comparisons let a path run along the edge without counting
    // as a crossing.
    if (std::abs(lx) < box.halfExtents.x && std::abs(lz) < box.halfExtents.z) return true;
  }
  return false;
}

// May return null: the EXPECT records a build error but does not stop the test, so callers assert
// on the mesh before using it. The move is needed because result.mesh is a member, which the
// return would otherwise try to copy.
std::unique_ptr<NavMeshData> Bake(const NavMeshBuildInput& input,
                                  NavMeshBuildSettings settings = {}, int threads = 0) {
  NavMeshBuildResult result = NavMeshBuilder::Build(input, settings, threads);
  EXPECT_TRUE(result.error.empty()) << result.error;
  return std::move(result.mesh);
}

class NavMeshObstacleTest : public ::testing::TestWithParam<float> {};

TEST_P(NavMeshObstacleTest, PathGoesAroundTheObstacleThatBlocksTheStraightLine) {
  NavMeshBuildInput input;
  input.AddQuad(Vec3(0.0f), 12.0f, 12.0f, 0.0f, NavAreas::kWalkable);
  const NavObstacleBox wall{Vec3(0.0f, 1.0f, 0.0f), Vec3(0.5f, 1.0f, 4.0f), GetParam()};
  input.AddObstacle(wall);
  auto mesh = Bake(input);
  ASSERT_TRUE(mesh);

  const Vec3 from(-6.0f, 0.0f, 0.0f), to(6.0f, 0.0f, 0.0f);
  NavMeshHit blocked;
  EXPECT_TRUE(mesh->Raycast(from, to, kNavAllAreas, blocked));
  EXPECT_TRUE(blocked.hit);
  // On the line z = 0 the wall's near face lies at x = -0.5 / cos(yaw), that is -0.5, -0.58 and
  // -1.0 for the three yaws, so -0.5 bounds them all.
  EXPECT_LT(blocked.position.x, -0.5f);

  NavMeshPath path;
  ASSERT_TRUE(mesh->CalculatePath(from, to, kNavAllAreas, path));
  EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
  ASSERT_GE(path.CornerCount(), 3);
  EXPECT_NEAR(glm::distance(path.Corners().front(), from), 0.0f, 0.08f);
  EXPECT_NEAR(glm::distance(path.Corners().back(), to), 0.0f, 0.08f);
  // The straight line is 12 m. The shortest way round the bare wall is at yaw -60, about 13.2 m,
  // so 12.5 rejects a path that cuts through.
  EXPECT_GT(path.Length(), 12.5f);
  for (int i = 1; i < path.CornerCount(); ++i)
    EXPECT_FALSE(CrossesFootprint(path.Corners()[i - 1], path.Corners()[i], wall)) << i;

  // The footprint itself is cut out of the mesh.
  EXPECT_FALSE(mesh->SamplePosition(Vec3(0.0f), 0.3f, kNavAllAreas).hit);
}

// At yaw 0 a turn in the wrong direction would go unnoticed; the two slanted walls show it.
INSTANTIATE_TEST_SUITE_P(Yaws, NavMeshObstacleTest, ::testing::Values(0.0f, 30.0f, -60.0f));

TEST(NavMeshTest, SamplePositionHonoursRadiusAndAreaMask) {
  NavAreas::ResetToDefaults();
  NavMeshBuildInput input;
  // The sizes are half extents: this ground spans x from -10 to 10, and the next one, around x =
  // 20, spans 15 to 25.
  input.AddQuad(Vec3(0.0f), 10.0f, 10.0f, 0.0f, NavAreas::kWalkable);
  input.AddQuad(Vec3(20.0f, 0.0f, 0.0f), 5.0f, 5.0f, 0.0f, NavAreas::kJump);
  auto mesh = Bake(input);
  ASSERT_TRUE(mesh);

  const int walkable = NavAreas::AreaMask(NavAreas::kWalkable);
  const int jump = NavAreas::AreaMask(NavAreas::kJump);
  struct Case {
    Vec3 point;
    float radius;
    int mask;
    bool found;
  };
  const Case cases[] = {
      {{1.0f, 0.0f, 2.0f}, 0.5f, kNavAllAreas, true},   // on the mesh
      {{1.0f, 2.0f, 2.0f}, 1.0f, kNavAllAreas, false},  // 2 m above, radius too small
      {{1.0f, 2.0f, 2.0f}, 2.5f, kNavAllAreas, true},
      {{12.0f, 0.0f, 0.0f}, 1.0f, kNavAllAreas, false},  // beside the ground's edge
      {{12.0f, 0.0f, 0.0f}, 3.0f, kNavAllAreas, true},
      {{20.0f, 0.0f, 0.0f}, 1.0f, walkable, false},  // the jump area is masked out
      {{20.0f, 0.0f, 0.0f}, 1.0f, jump, true},
      {{0.0f, 0.0f, 0.0f}, 1.0f, jump, false},
      {{0.0f, 0.0f, 0.0f}, 1.0f, 0, false},  // an empty mask finds nothing
  };
  for (const Case& c : cases) {
    const NavMeshHit hit = mesh->SamplePosition(c.point, c.radius, c.mask);
    EXPECT_EQ(hit.hit, c.found) << c.point.x << "," << c.point.y << " r=" << c.radius;
    if (!hit.hit) continue;
    EXPECT_LE(hit.distance, c.radius);
    EXPECT_NEAR(hit.distance, glm::distance(hit.position, c.point), 1e-4f);
    EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
    EXPECT_NE(hit.mask & c.mask, 0);
  }
  // The nearest point is reported, not just any point within the radius.
  const NavMeshHit edge = mesh->SamplePosition(Vec3(12.0f, 0.0f, 0.0f), 3.0f, walkable);
  EXPECT_NEAR(edge.position.x, 9.5f, 0.5f);  // the edge less the agent radius and a ledge cell
  EXPECT_NEAR(edge.position.z, 0.0f, 0.3f);
}

TEST(NavMeshTest, AreasAreLookedUpByName) {
  NavAreas::ResetToDefaults();
  EXPECT_EQ(NavAreas::GetAreaFromName("Walkable"), 0);
  EXPECT_EQ(NavAreas::GetAreaFromName("Not Walkable"), 1);
  EXPECT_EQ(NavAreas::GetAreaFromName("Jump"), 2);
  EXPECT_EQ(NavAreas::GetAreaFromName("Water"), -1);
  EXPECT_EQ(NavAreas::GetAreaFromName(""), -1);
  EXPECT_TRUE(NavAreas::DefineArea(3, "Water", 5.0f));
  EXPECT_EQ(NavAreas::GetAreaFromName("Water"), 3);
  EXPECT_FLOAT_EQ(NavAreas::GetAreaCost(3), 5.0f);
  EXPECT_FALSE(NavAreas::DefineArea(1, "Lava"));   // built in
  EXPECT_FALSE(NavAreas::DefineArea(4, "Water"));  // name taken
  EXPECT_FALSE(NavAreas::DefineArea(16, "Mud"));   // beyond the flag bits
  // One bit per area: 1 << 3 is 8.
  EXPECT_EQ(NavAreas::AreaMask(3), 8);
  // Drops Water again, so the definition does not leak into tests that run later.
  NavAreas::ResetToDefaults();
  EXPECT_EQ(NavAreas::GetAreaFromName("Water"), -1);
}

// Each case builds one triangle on its own, so a mesh comes out only if that triangle counts as
// walkable. The slopes follow from the rise over a run of 10 m: atan(17.3 / 10) is 60 degrees,
// atan(3.6 / 10) about 20.
TEST(NavMeshTest, OnlyUpFacingGentleWalkableTrianglesBecomeMesh) {
  struct Case {
    const char* what;
    Vec3 a, b, c;
    int area;
    bool walkable;
  };
  // Seen from above, clockwise with x right and z forward faces up.
  const Case cases[] = {
      {"flat, up", {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, NavAreas::kWalkable, true},
      {"flat, down", {-5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, NavAreas::kWalkable, false},
      {"not walkable area", {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, NavAreas::kNotWalkable, false},
      {"60 degree slope", {-5, 0, -5}, {-5, 17.3f, 5}, {5, 17.3f, 5}, NavAreas::kWalkable, false},
      {"20 degree slope", {-5, 0, -5}, {-5, 3.6f, 5}, {5, 3.6f, 5}, NavAreas::kWalkable, true},
  };
  for (const Case& c : cases) {
    NavMeshBuildInput input;
    input.AddTriangle(c.a, c.b, c.c, c.area);
    const NavMeshBuildResult result = NavMeshBuilder::Build(input, {}, 1);
    EXPECT_EQ(result.mesh != nullptr, c.walkable) << c.what << ": " << result.error;
  }
}

TEST(NavMeshTest, BadInputIsReportedNotBaked) {
  NavMeshBuildInput empty;
  EXPECT_FALSE(NavMeshBuilder::Build(empty, {}).mesh);
  EXPECT_FALSE(NavMeshBuilder::Build(empty, {}).error.empty());

  NavMeshBuildInput ground;
  // The ground itself is good, so the zero radius is the one reason left for the build to fail.
  ground.AddQuad(Vec3(0.0f), 5.0f, 5.0f, 0.0f, NavAreas::kWalkable);
  NavMeshBuildSettings bad;
  bad.agentRadius = 0.0f;
  const NavMeshBuildResult result = NavMeshBuilder::Build(ground, bad);
  EXPECT_FALSE(result.mesh);
  EXPECT_NE(result.error.find("agentRadius"), std::string::npos) << result.error;
}

TEST(NavMeshTest, PathToAnotherIslandIsPartialAndOffTheMeshIsInvalid) {
  NavMeshBuildInput input;
  input.AddQuad(Vec3(0.0f), 5.0f, 5.0f, 0.0f, NavAreas::kWalkable);
  input.AddQuad(Vec3(20.0f, 0.0f, 0.0f), 5.0f, 5.0f, 0.0f, NavAreas::kWalkable);
  auto mesh = Bake(input);
  ASSERT_TRUE(mesh);

  NavMeshPath path;
  // A target on the mesh that cannot be reached still returns true, with a partial path. The
  // islands end at x = 5 and begin at x = 15, too far apart to join.
  EXPECT_TRUE(mesh->CalculatePath(Vec3(-3, 0, 0), Vec3(20, 0, 0), kNavAllAreas, path));
  EXPECT_EQ(path.Status(), NavMeshPathStatus::PathPartial);
  ASSERT_GE(path.CornerCount(), 2);
  EXPECT_NEAR(path.Corners().back().x, 5.0f, 0.6f);  // the near edge of the first island

  // The same path object still holds the partial result, so these checks also show that a failed
  // call clears it.
  EXPECT_FALSE(mesh->CalculatePath(Vec3(-3, 0, 0), Vec3(50, 0, 0), kNavAllAreas, path));
  EXPECT_EQ(path.Status(), NavMeshPathStatus::PathInvalid);
  EXPECT_EQ(path.CornerCount(), 0);
  EXPECT_FALSE(mesh->CalculatePath(Vec3(-3, 0, 0), Vec3(3, 0, 0), 0, path));
}

TEST(NavMeshTest, HillyGroundMeshFollowsTheHeightAndDoesNotDependOnThreads) {
  NavMeshBuildInput input;
  navtest::AddHillyGround(input, 60.0f);
  navtest::AddScatteredObstacles(input, 60.0f, 10);
  auto one = Bake(input, {}, 1);
  auto many = Bake(input, {}, 4);
  ASSERT_TRUE(one && many);
  EXPECT_EQ(one->PolygonCount(), many->PolygonCount());

  // Samples x = -20, -13, -6, 1, 8 and 15 along z = 3, querying from half a metre above the
  // ground.
  for (float x = -20.0f; x <= 20.0f; x += 7.0f) {
    const Vec3 p(x, navtest::HillHeight(x, 3.0f), 3.0f);
    const NavMeshHit hit = one->SamplePosition(p + Vec3(0, 0.5f, 0), 2.0f, kNavAllAreas);
    if (!hit.hit) continue;  // a scattered obstacle may stand here
    EXPECT_NEAR(hit.position.y, p.y, 0.2f) << x;
  }

  NavMeshPath a, b;
  const Vec3 from(-25, navtest::HillHeight(-25, -25), -25), to(25, navtest::HillHeight(25, 25), 25);
  ASSERT_TRUE(one->CalculatePath(from, to, kNavAllAreas, a));
  ASSERT_TRUE(many->CalculatePath(from, to, kNavAllAreas, b));
  ASSERT_EQ(a.CornerCount(), b.CornerCount());
  // Compared exactly, without a tolerance: the thread count must not change the corners at all.
  for (int i = 0; i < a.CornerCount(); ++i) EXPECT_EQ(a.Corners()[i], b.Corners()[i]);
}

}  // namespace
}  // namespace engine
