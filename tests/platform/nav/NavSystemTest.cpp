/*
 * Runs navigation inside a whole World: sources on scene objects are baked into a mesh, and agents
 * walk their objects over it frame by frame. The fixture creates the ground and the wall but does
 * not bake, so a test calls Nav().Rebuild() itself, then sets a destination and advances time with
 * Run or StepWith. Agents and game code write to the same Transform, and several tests check how a
 * change from one side reaches the other. The static NavMesh calls take no world and answer from
 * the current one. The last test loads a scene file instead, which bakes without a call to
 * Rebuild.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/engine/World.h"
#include "platform/math/MathUtil.h"
#include "platform/nav/NavAgentTypes.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HeightfieldGround.h"
#include "platform/physics/SphereCollider.h"
#include "tests/platform/engine/TestData.h"

namespace engine {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Yaw in degrees from the forward vector: 0 looks along +z and 90 along +x, in the range -180 to
// 180.
float YawOf(const Transform& t) {
  const Vec3 f = t.Forward();
  return std::atan2(f.x, f.z) * math::Rad2Deg;
}

// A 40 x 40 m hilly ground, a wall across the x axis at the origin, and an agent west of it.
class NavSystemTest : public ::testing::Test {
 protected:
  // Objects are created inactive and switched on after their components are set up, so activation
  // sees the finished values.
  void SetUp() override {
    GameObject& groundObject = world.CreateObject("Ground", false);
    ground = &groundObject.AddComponent<HeightfieldGround>();
    ground->SetDescription(Vec2(40.0f), 41, 0.5f, {GroundHill{Vec2(8.0f, 6.0f), 12.0f, 1.5f}});
    groundObject.AddComponent<NavMeshSource>();
    groundObject.SetActive(true);

    GameObject& wallObject = world.CreateObject("Wall", false);
    wallObject.GetTransform().SetPosition(Vec3(0.0f, 1.0f, 0.0f));
    BoxCollider& box = wallObject.AddComponent<BoxCollider>();
    box.SetSize(Vec3(1.0f, 3.0f, 8.0f));
    wallObject.AddComponent<NavMeshSource>().obstacle = true;
    wallObject.SetActive(true);
  }

  // The fields are set while the object is inactive, before the agent can bind to the mesh. The
  // position is the object's pivot, so with a baseOffset the caller passes a point that much above
  // the ground.
  NavMeshAgent& SpawnAgent(const Vec3& at, float baseOffset = 0.0f) {
    GameObject& go = world.CreateObject("Agent", false);
    go.GetTransform().SetPosition(at);
    NavMeshAgent& agent = go.AddComponent<NavMeshAgent>();
    agent.baseOffset = baseOffset;
    agent.speed = 3.0f;
    agent.acceleration = 6.0f;
    agent.angularSpeed = 360.0f;
    agent.stoppingDistance = 0.4f;
    go.SetActive(true);
    return agent;
  }
  Vec3 OnGround(float x, float z, float above = 0.0f) const {
    return Vec3(x, ground->HeightAt(x, z) + above, z);
  }
  // The frame count is cut to a whole number. kDt / kDt is exactly 1, so Run(kDt) steps one frame,
  // which the tests use to let the system notice a change.
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) world.StepWith(kDt, kDt);
  }
  NavSystem& Nav() { return world.GetSystem<NavSystem>(); }

  World world;
  HeightfieldGround* ground = nullptr;
};

TEST_F(NavSystemTest, AgentWalksItsObjectAroundTheObstacleToItsDestination) {
  ASSERT_TRUE(Nav().Rebuild());
  NavMeshAgent& agent = SpawnAgent(OnGround(-6.0f, 0.5f, 0.5f), 0.5f);
  ASSERT_TRUE(agent.IsOnNavMesh());
  const Vec3 target = OnGround(6.0f, 0.5f);
  ASSERT_TRUE(agent.SetDestination(target));
  // The path is worked out inside SetDestination, so its length can be read before a frame has
  // run.
  EXPECT_FALSE(agent.PathPending());
  EXPECT_GT(agent.RemainingDistance(), 12.0f);  // the new path's length, around the wall

  Transform& t = agent.GetTransform();
  float lastYaw = YawOf(t);
  // Twelve seconds at 3 m/s would cover 36 m, ample for a detour of about 14 m and the slowing
  // down at its end.
  for (int frame = 0; frame < 60 * 12; ++frame) {
    world.StepWith(kDt, kDt);
    const Vec3 p = t.Position();
    ASSERT_FALSE(std::abs(p.x) < 0.5f && std::abs(p.z) < 4.0f)
        << "inside the wall, frame " << frame;
    // The pivot rides baseOffset above the ground (the mesh is within a voxel or so of it).
    ASSERT_NEAR(p.y, ground->HeightAt(p.x, p.z) + 0.5f, 0.15f) << "frame " << frame;
    // At 360 degrees a second one frame may turn 6 degrees. DeltaAngle takes the short way round,
    // so passing from 180 to -180 does not look like a full turn.
    ASSERT_LE(std::abs(math::DeltaAngle(lastYaw, YawOf(t))), 360.0f * kDt + 0.01f);
    lastYaw = YawOf(t);
  }
  // Takes off baseOffset to get the point on the ground; the limit below is stoppingDistance plus
  // 0.1 m of slack.
  const Vec3 end = t.Position() - Vec3(0.0f, 0.5f, 0.0f);
  EXPECT_LE(glm::distance(end, target), 0.4f + 0.1f);
  EXPECT_LE(agent.RemainingDistance(), 0.45f);
  EXPECT_LT(glm::length(agent.Velocity()), 0.01f);
}

TEST_F(NavSystemTest, DisabledAgentOrInactiveObjectIsOffTheMeshAndMovesNothing) {
  Nav().Rebuild();
  NavMeshAgent& agent = SpawnAgent(OnGround(-6.0f, 0.5f));
  ASSERT_TRUE(agent.SetDestination(OnGround(6.0f, 0.5f)));
  Run(0.5f);
  Transform& t = agent.GetTransform();

  agent.SetEnabled(false);
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_FALSE(agent.HasPath());
  EXPECT_EQ(agent.Velocity(), Vec3(0.0f));
  EXPECT_FALSE(agent.SetDestination(OnGround(6.0f, 0.5f)));
  const Vec3 stoppedAt = t.Position();
  Run(1.0f);
  EXPECT_EQ(t.Position(), stoppedAt);

  // Enabled again it binds where the object stands, without its old path.
  agent.SetEnabled(true);
  EXPECT_TRUE(agent.IsOnNavMesh());
  EXPECT_FALSE(agent.HasPath());

  ASSERT_TRUE(agent.SetDestination(OnGround(6.0f, 0.5f)));
  // The agent stays enabled here; its object going inactive is enough to take it off the mesh.
  agent.GetGameObject().SetActive(false);
  EXPECT_FALSE(agent.IsOnNavMesh());
  const Vec3 inactiveAt = t.Position();
  Run(1.0f);
  EXPECT_EQ(t.Position(), inactiveAt);
}

TEST_F(NavSystemTest, AgentOffTheMeshStaysPutUntilItsObjectIsMovedOntoTheMesh) {
  Nav().Rebuild();
  NavMeshAgent& agent = SpawnAgent(Vec3(30.0f, 0.0f, 0.0f));  // beyond the ground
  Transform& t = agent.GetTransform();
  // Enabled and bound are separate states: the agent is active yet has no place on the mesh, so it
  // refuses a destination.
  EXPECT_TRUE(agent.IsActiveAndEnabled());
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_FALSE(agent.SetDestination(OnGround(6.0f, 0.5f)));
  Run(0.2f);
  EXPECT_EQ(t.Position(), Vec3(30.0f, 0.0f, 0.0f));

  // Game code moves an off-mesh agent itself; reaching the mesh binds it again.
  t.SetPosition(OnGround(-6.0f, 6.0f, 0.2f));
  // One frame is enough. With a baseOffset of 0 the agent also sets the object down from 0.2 m
  // above the ground.
  Run(kDt);
  EXPECT_TRUE(agent.IsOnNavMesh());
  EXPECT_NEAR(t.Position().y, ground->HeightAt(-6.0f, 6.0f), 0.1f);
}

TEST_F(NavSystemTest, MovingTheObjectFromOutsideTeleportsTheAgentTowardsTheSameDestination) {
  Nav().Rebuild();
  NavMeshAgent& agent = SpawnAgent(OnGround(-6.0f, 0.5f));
  const Vec3 target = OnGround(6.0f, -8.0f);
  ASSERT_TRUE(agent.SetDestination(target));
  Run(0.5f);
  // Set through the transform and not through Warp, which would drop the path: the next frame
  // takes the agent to the new spot and it heads for the old target from there.
  agent.GetTransform().SetPosition(OnGround(8.0f, 8.0f));
  Run(kDt);
  EXPECT_NEAR(agent.GetTransform().Position().x, 8.0f, 0.1f);
  EXPECT_TRUE(agent.HasPath());
  Run(10.0f);
  EXPECT_LE(glm::distance(agent.GetTransform().Position(), target), 0.5f);
}

TEST_F(NavSystemTest, WarpMovesTheObjectAndDropsThePath) {
  Nav().Rebuild();
  NavMeshAgent& agent = SpawnAgent(OnGround(-6.0f, 0.5f, 1.0f), 1.0f);
  ASSERT_TRUE(agent.SetDestination(OnGround(6.0f, 0.5f)));
  Run(0.3f);
  Transform& t = agent.GetTransform();

  // The point is 1.3 m above the ground but baseOffset is 1, so the object ends up 0.3 m lower
  // than asked.
  EXPECT_TRUE(agent.Warp(OnGround(-10.0f, -10.0f, 1.3f)));
  EXPECT_FALSE(agent.HasPath());
  EXPECT_NEAR(t.Position().x, -10.0f, 0.05f);
  EXPECT_NEAR(t.Position().y, ground->HeightAt(-10.0f, -10.0f) + 1.0f, 0.1f);  // on the mesh
  Run(0.5f);
  EXPECT_NEAR(t.Position().x, -10.0f, 0.05f);

  // Off the mesh Warp returns false but still moves the object, and leaves the agent unbound.
  EXPECT_FALSE(agent.Warp(Vec3(0.0f, 5.0f, 40.0f)));
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_EQ(t.Position(), Vec3(0.0f, 5.0f, 40.0f));
}

TEST_F(NavSystemTest, RotationFollowsWalkingUnlessTurnedOffAndOutsideTurnsStay) {
  Nav().Rebuild();
  NavMeshAgent& agent = SpawnAgent(OnGround(-6.0f, -8.0f));
  Transform& t = agent.GetTransform();
  ASSERT_TRUE(agent.SetDestination(OnGround(6.0f, -8.0f)));  // due east: yaw 90
  // Reaching 3 m/s takes half a second, so 2 s cover about 5 m of the 12 and the agent is still
  // walking when its yaw is read.
  Run(2.0f);
  EXPECT_NEAR(math::DeltaAngle(YawOf(t), 90.0f), 0.0f, 1.0f);

  // Standing still, a turn made by game code stays.
  agent.ResetPath();
  Run(1.0f);
  t.SetRotation(math::AngleAxis(200.0f, Vec3Up));
  Run(0.5f);
  EXPECT_NEAR(math::DeltaAngle(YawOf(t), 200.0f), 0.0f, 0.1f);

  // Without updateRotation the walk leaves the rotation alone, but still moves the object.
  agent.updateRotation = false;
  const Vec3 before = t.Position();
  // Back west, which would turn the object towards -90 if rotation were still updated.
  ASSERT_TRUE(agent.SetDestination(OnGround(-6.0f, -8.0f)));
  Run(1.0f);
  EXPECT_NEAR(math::DeltaAngle(YawOf(t), 200.0f), 0.0f, 0.1f);
  EXPECT_GT(glm::distance(t.Position(), before), 1.0f);
}

// Whatever game code does to the object between frames, to itself or through its parent, reaches
// the agent on the next frame, also when an earlier pose comes back exactly.
TEST_F(NavSystemTest, OutsideMovesAndTurnsThroughTheParentReachTheAgent) {
  Nav().Rebuild();
  GameObject& pen = world.CreateObject("Pen");
  pen.GetTransform().SetPosition(OnGround(-8.0f, -8.0f));
  NavMeshAgent& agent = SpawnAgent(OnGround(-8.0f, -8.0f));
  Transform& t = agent.GetTransform();
  t.SetParent(&pen.GetTransform());
  agent.angularSpeed = 0.6f;  // a hundredth of a degree a frame: walking keeps the heading it had
  Run(0.2f);

  Transform& p = pen.GetTransform();
  const Quat turned = math::AngleAxis(40.0f, Vec3Up);
  struct Step {
    const char* what;
    std::function<void()> change;
    float yaw;  // of the object in the world afterwards
  };
  // The steps build on each other, so their order matters. The object turns to 40; the parent's
  // -60 carries it to -20; with its local turn cleared it has the parent's -60; with the parent's
  // cleared too it is at 0; then 40 again, which moving the parent leaves alone.
  const Step steps[] = {
      {"object turned", [&] { t.SetRotation(turned); }, 40.0f},
      {"parent turned", [&] { p.SetRotation(math::AngleAxis(-60.0f, Vec3Up)); }, -20.0f},
      {"object's turn undone", [&] { t.SetLocalRotation(Quat(1, 0, 0, 0)); }, -60.0f},
      {"parent's turn undone", [&] { p.SetRotation(Quat(1, 0, 0, 0)); }, 0.0f},
      {"object turned again", [&] { t.SetRotation(turned); }, 40.0f},
      {"parent moved", [&] { p.SetPosition(OnGround(-6.5f, -7.5f)); }, 40.0f},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    Run(kDt);
    EXPECT_LT(glm::distance(agent.NextPosition(), p.Position()), 0.2f);
    // A few frames of walking write the agent's heading back to the object, turned a little.
    ASSERT_TRUE(agent.SetDestination(OnGround(-8.0f, 8.0f)));
    // Three frames turn the agent by at most 0.03 degrees, well inside the 0.2 allowed below, so a
    // heading that missed the outside change would show up.
    for (int frame = 0; frame < 3; ++frame) world.StepWith(kDt, kDt);
    EXPECT_NEAR(math::DeltaAngle(YawOf(t), step.yaw), 0.0f, 0.2f);
    // With the object back at the pen's origin, the next step can turn the parent without swinging
    // the object aside.
    agent.Warp(p.Position());  // back where the pen is, standing
    Run(kDt);
  }
}

TEST_F(NavSystemTest, StaticQueriesUseTheCurrentWorldsMesh) {
  NavMeshHit hit;
  NavMeshPath path;
  EXPECT_FALSE(NavMesh::SamplePosition(OnGround(-6, 0), hit, 1.0f, NavMesh::AllAreas));  // no bake
  EXPECT_FALSE(NavMesh::CalculatePath(OnGround(-6, 0), OnGround(6, 0), NavMesh::AllAreas, path));

  ASSERT_TRUE(Nav().Rebuild());
  EXPECT_TRUE(NavMesh::SamplePosition(OnGround(-6, 0, 0.5f), hit, 1.0f, NavMesh::AllAreas));
  EXPECT_NEAR(hit.position.y, ground->HeightAt(-6, 0), 0.1f);
  EXPECT_FALSE(NavMesh::SamplePosition(Vec3(0, 1, 0), hit, 0.3f, NavMesh::AllAreas));  // the wall
  // Walkable is area 0, so the mask is 1; Jump is area 2, so its mask below is 4 and matches
  // nothing on this ground.
  const int walkable = 1 << NavMesh::GetAreaFromName("Walkable");
  EXPECT_TRUE(NavMesh::SamplePosition(OnGround(5, 5), hit, 1.0f, walkable));
  EXPECT_FALSE(
      NavMesh::SamplePosition(OnGround(5, 5), hit, 1.0f, 1 << NavMesh::GetAreaFromName("Jump")));

  ASSERT_GE(NavMesh::GetSettingsCount(), 1);
  EXPECT_EQ(NavMesh::GetSettingsByIndex(0).name, "Humanoid");
  EXPECT_EQ(NavMesh::GetSettingsByIndex(0).agentTypeID, 0);
  // An index past the end gives settings with agentTypeID -1 instead of failing.
  EXPECT_EQ(NavMesh::GetSettingsByIndex(NavMesh::GetSettingsCount()).agentTypeID, -1);
  const NavMeshQueryFilter filter{NavMesh::GetSettingsByIndex(0).agentTypeID, NavMesh::AllAreas};
  ASSERT_TRUE(NavMesh::CalculatePath(OnGround(-6, 0), OnGround(6, 0), filter, path));
  EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
  EXPECT_GT(path.CornerCount(), 2);
  EXPECT_FALSE(
      NavMesh::CalculatePath(OnGround(-6, 0), OnGround(6, 0), {7, -1}, path));  // no such type
}

TEST_F(NavSystemTest, SourcesDecideWhatIsWalkable) {
  // A box whose top is a walkable platform, a round obstacle, and a ground patch marked not
  // walkable.
  GameObject& platform = world.CreateObject("Platform", false);
  platform.GetTransform().SetPosition(Vec3(-12.0f, 0.0f, 12.0f));
  platform.AddComponent<BoxCollider>().SetSize(Vec3(4.0f, 8.0f, 4.0f));  // top at y = 4
  platform.AddComponent<NavMeshSource>();
  platform.SetActive(true);

  GameObject& rock = world.CreateObject("Rock", false);
  rock.GetTransform().SetPosition(OnGround(-10.0f, -10.0f, 0.5f));
  rock.AddComponent<SphereCollider>();
  rock.AddComponent<NavMeshSource>().obstacle = true;
  rock.SetActive(true);

  GameObject& mud = world.CreateObject("Mud", false);  // a thin slab lying on the ground
  // Raised by half its 0.1 m thickness, so the underside rests at ground height. The slab covers x
  // from 10 to 14 and z from -14 to -10.
  mud.GetTransform().SetPosition(OnGround(12.0f, -12.0f, 0.05f));
  mud.AddComponent<BoxCollider>().SetSize(Vec3(4.0f, 0.1f, 4.0f));
  mud.AddComponent<NavMeshSource>().walkable = false;
  mud.SetActive(true);

  ASSERT_TRUE(Nav().Rebuild());
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::SamplePosition(Vec3(-12.0f, 4.0f, 12.0f), hit, 0.3f, -1));
  EXPECT_FALSE(NavMesh::SamplePosition(OnGround(-12.0f, 12.0f), hit, 1.0f, -1));  // under it
  EXPECT_FALSE(NavMesh::SamplePosition(OnGround(-10.0f, -10.0f), hit, 0.3f, -1));
  EXPECT_FALSE(NavMesh::SamplePosition(OnGround(12.0f, -12.0f), hit, 0.5f, -1));
  EXPECT_TRUE(NavMesh::SamplePosition(OnGround(12.0f, -8.0f), hit, 0.5f, -1));  // beside it
}

TEST_F(NavSystemTest, AgentsEnabledBeforeTheBakeBindWhenItIsDone) {
  NavMeshAgent& agent = SpawnAgent(OnGround(-6.0f, 0.5f));
  EXPECT_FALSE(agent.IsOnNavMesh());
  // Rebuild itself binds the waiting agents; no frame runs before the next check.
  ASSERT_TRUE(Nav().Rebuild());
  EXPECT_TRUE(agent.IsOnNavMesh());
  EXPECT_TRUE(agent.SetDestination(OnGround(6.0f, 0.5f)));
}

TEST(NavSystemSceneTest, LoadingASceneBakesItsSources) {
  enginetest::TempData data;
  data.Write("scenes/Field.json", R"({"objects": [
    {"name": "Ground", "components": [
      {"type": "HeightfieldGround", "fields": {"size": [30, 30], "resolution": 16}},
      {"type": "NavMeshSource"}]},
    {"name": "Post", "position": [0, 1, 0], "components": [
      {"type": "BoxCollider", "fields": {"size": [2, 2, 2]}},
      {"type": "NavMeshSource", "fields": {"obstacle": true}}]},
    {"name": "Chicken", "position": [5, 0, 5], "components": [
      {"type": "NavMeshAgent", "fields": {"speed": 1.5, "stoppingDistance": 0.2, "areaMask": -1}}]}
  ]})");
  World world;
  ASSERT_TRUE(world.LoadScene("Field")) << world.LastSceneError();
  const NavSystem* nav = world.FindSystem<NavSystem>();
  ASSERT_NE(nav, nullptr);
  ASSERT_NE(nav->DefaultMesh(), nullptr);
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::SamplePosition(Vec3(5, 0, -5), hit, 0.5f, NavMesh::AllAreas));
  // The post reaches 1 m to each side of the origin, so a search of half a metre does not get past
  // its edge.
  EXPECT_FALSE(NavMesh::SamplePosition(Vec3(0, 0, 0), hit, 0.5f, NavMesh::AllAreas));

  auto* chicken = world.FindObjectByName("Chicken")->GetComponent<NavMeshAgent>();
  ASSERT_NE(chicken, nullptr);
  EXPECT_FLOAT_EQ(chicken->speed, 1.5f);
  EXPECT_TRUE(chicken->IsOnNavMesh());
  // The straight line from (5, 5) to (-5, -5) runs through the post. It is about 14.1 m long, and
  // 12 s at 1.5 m/s allow 18 m.
  ASSERT_TRUE(chicken->SetDestination(Vec3(-5, 0, -5)));
  for (int i = 0; i < 60 * 12; ++i) world.StepWith(kDt, kDt);
  EXPECT_LT(glm::distance(chicken->GetTransform().Position(), Vec3(-5, 0, -5)), 0.35f);
}

}  // namespace
}  // namespace engine
