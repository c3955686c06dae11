// The gameplay scene's world as the game loads it: ground, trees, pond, the marked places and
// the player, with physics and the navigation mesh built from them; then the player walked
// around it by the headless driver's script.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless/HeadlessRun.h"
#include "platform/engine/Layers.h"
#include "platform/engine/World.h"
#include "platform/fps/ControlsLayout.h"
#include "platform/fps/FirstPersonController.h"
#include "platform/fps/FirstPersonInput.h"
#include "platform/fps/FirstPersonLook.h"
#include "platform/fps/OnScreenJoystick.h"
#include "platform/input/InputFeed.h"
#include "platform/math/MathUtil.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HeightfieldGround.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Camera.h"
#include "tests/support/ReturningPlayer.h"

namespace {

using namespace engine;
using Json = nlohmann::ordered_json;
// Checks the loaded scene in three ways: fixture tests that query a World directly, one run of the
// headless driver, and one pass over both control layouts. The fixture loads the scene first; its
// tests then find objects by path and hold them against ground heights, physics rays and
// navigation queries. Tests that measure the player step the World a few frames before reading the
// feet. The driver test shares no World with the fixture and reads its result from the JSON
// summary.
constexpr float kDt = 1.0f / 60;

// Distance on the x-z plane only, so a slope between two places does not lengthen it.
float Flat(const Vec3& a, const Vec3& b) {
  return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// gtest builds a new fixture for each test, so each one loads its own copy of the scene and may
// move things without upsetting the next.
class RealGameWorld : public ::testing::Test {
 protected:
  // The tutorial flag is stored before the load, so anything that reads it while the scene wakes
  // already finds it. A failed ASSERT here also keeps the test body from running.
  void SetUp() override {
    bwtest::StoreTutorialDone();
    ASSERT_TRUE(world.LoadScene("RealGame")) << world.LastSceneError();
    ground = Find("/World/Ground")->GetComponent<HeightfieldGround>();
    ASSERT_NE(ground, nullptr);
  }
  // A missing path is recorded as a failure but does not stop the test: the null still goes back
  // to the caller.
  GameObject* Find(const std::string& path) const {
    GameObject* go = world.FindObjectByPath(path);
    EXPECT_NE(go, nullptr) << path;
    return go;
  }
  // Direct children only, in the order the parent holds them; a missing parent gives an empty
  // list. Tests rely on that order when they take front() or number the trees.
  std::vector<GameObject*> ChildrenOf(const std::string& path) const {
    std::vector<GameObject*> out;
    if (GameObject* parent = Find(path))
      for (Transform* child : parent->GetTransform().Children())
        out.push_back(&child->GetGameObject());
    return out;
  }
  Vec3 At(const std::string& path) const { return Find(path)->GetTransform().Position(); }
  // Passes the same delta as game time and as real time, so the game runs unpaused at 60 frames a
  // second.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.StepWith(kDt, kDt);
  }

  World world;
  // Owned by the loaded scene in world; SetUp fills it in, so it is valid for the length of one
  // test.
  HeightfieldGround* ground = nullptr;
};

TEST_F(RealGameWorld, GroundIsAGentle120MetreSquareOnTheGroundLayer) {
  EXPECT_EQ(ground->Size(), Vec2(120, 120));
  EXPECT_EQ(ground->GetGameObject().Layer(), 8);
  // The start values lie far outside any real height, so the first sample replaces both.
  float low = 1e9f, high = -1e9f, steepest = 0;
  for (float x = -60; x <= 60; x += 1) {
    for (float z = -60; z <= 60; z += 1) {
      const float h = ground->HeightAt(x, z);
      low = std::min(low, h);
      high = std::max(high, h);
      // The neighbours are 1 m away, so the height difference is the slope's tangent: 0.35 is
      // about 19.3 degrees.
      steepest = std::max({steepest, std::abs(ground->HeightAt(x + 1, z) - h),
                           std::abs(ground->HeightAt(x, z + 1) - h)});
    }
  }
  EXPECT_GT(high - low, 2.0f);  // it is not a table top
  EXPECT_LT(high - low, 6.0f);
  EXPECT_LT(steepest, 0.35f);  // under 20 degrees anywhere: walkable and bakeable
  // Rays find it from above, on its layer.
  const auto hit = Physics::Raycast({10, 20, 10}, {0, -1, 0}, 50, LayerMask::Of({8}));
  // Stops the test on a miss, because the next line reads through the hit.
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, ground->HeightAt(10, 10), 1e-3f);
}

TEST_F(RealGameWorld, HomeHasAClearingWithTheCampfireSpotAndTreesStandAllAround) {
  const Vec3 home = At("/World/Home");
  const Vec3 campfire = At("/World/CampfireSpot");
  EXPECT_LT(Flat(home, campfire), 8.0f);
  EXPECT_TRUE(Find("/World/CampfireSpot")->Components().empty());  // left for the campfire

  const auto trees = ChildrenOf("/World/Trees");
  // Fatal, because the names below are worked out from the index and would all be off after a
  // missing tree.
  ASSERT_EQ(trees.size(), 30u);
  int quadrants[4] = {0, 0, 0, 0};
  for (size_t i = 0; i < trees.size(); ++i) {
    GameObject& tree = *trees[i];
    // Pads to two digits: index 8 gives Tree_09 and index 9 gives Tree_10.
    const std::string name = (i < 9 ? "Tree_0" : "Tree_") + std::to_string(i + 1);
    EXPECT_EQ(tree.Name(), name);
    const Vec3 foot = tree.GetTransform().Position();
    EXPECT_GT(Flat(foot, home), 20.0f) << name;  // the clearing stays free for houses
    EXPECT_NEAR(foot.y, ground->HeightAt(foot.x, foot.z), 0.1f) << name;
    const Vec3 d = foot - home;
    // x adds 1 and z adds 2, so an offset of (-3, 4) counts in quadrant 2. An offset of exactly
    // zero falls on the positive side.
    ++quadrants[(d.x >= 0 ? 1 : 0) + (d.z >= 0 ? 2 : 0)];
    auto* trunk = tree.GetComponentInChildren<CapsuleCollider>();
    ASSERT_NE(trunk, nullptr) << name;
    EXPECT_EQ(trunk->GetGameObject().Layer(), Layers::NameToLayer("Tree")) << name;
    auto* source = trunk->GetGameObject().GetComponent<NavMeshSource>();
    ASSERT_NE(source, nullptr) << name;
    EXPECT_TRUE(source->obstacle) << name;
    // A ray at chest height towards the trunk stops on it.
    const Vec3 chest = foot + Vec3(0, 1.3f, 0);
    // Starts 3 m to the -x side and runs 5 m, so it passes the trunk's axis with 2 m to spare. The
    // mask holds only layer 17, so sloping ground cannot stop the ray first, and the hit also ties
    // the Tree layer to that number.
    const auto hit = Physics::Raycast(chest - Vec3(3, 0, 0), {1, 0, 0}, 5, LayerMask::Of({17}));
    ASSERT_TRUE(hit) << name;
    EXPECT_EQ(hit->collider, trunk) << name;
  }
  // An even spread of 30 trees would be 7 or 8 a quadrant; 5 leaves room for an irregular ring but
  // not for a bare side.
  for (int q : quadrants) EXPECT_GE(q, 5);
}

TEST_F(RealGameWorld, PondIsWaterThatTheNavigationMeshLeavesOut) {
  GameObject* pond = Find("/World/Pond");
  EXPECT_EQ(pond->Layer(), Layers::NameToLayer("Water"));
  const Vec3 centre = pond->GetTransform().Position();
  // From 5 m above to 5 m below the surface, on layer 19 alone, so the hollow's ground cannot
  // answer in place of the water.
  const auto hit = Physics::Raycast(centre + Vec3(0, 5, 0), {0, -1, 0}, 10, LayerMask::Of({19}));
  ASSERT_TRUE(hit);
  NavMeshHit onMesh;
  // The search radius is 2 m, so the hole in the mesh has to be wider than that around the centre,
  // not just a point.
  EXPECT_FALSE(NavMesh::SamplePosition(centre, onMesh, 2.0f, NavMesh::AllAreas));
  EXPECT_LT(ground->HeightAt(centre.x, centre.z), centre.y);  // the water lies in a hollow
}

TEST_F(RealGameWorld, NavigationMeshIsBakedAndReachesEveryMarkedPlace) {
  auto* nav = world.FindSystem<NavSystem>();
  ASSERT_NE(nav, nullptr);
  ASSERT_NE(nav->DefaultMesh(), nullptr);
  const Vec3 home = At("/World/Home");

  // Both ends are first moved to the nearest mesh point within 2 m, since the marked places need
  // not lie exactly on it. The status is checked as well as the return value, so a path that stops
  // short of its goal does not count.
  auto reachable = [&](const Vec3& from, const Vec3& to) {
    NavMeshHit a, b;
    if (!NavMesh::SamplePosition(from, a, 2, NavMesh::AllAreas)) return false;
    if (!NavMesh::SamplePosition(to, b, 2, NavMesh::AllAreas)) return false;
    NavMeshPath path;
    return NavMesh::CalculatePath(a.position, b.position, NavMesh::AllAreas, path) &&
           path.Status() == NavMeshPathStatus::PathComplete;
  };
  const auto points = ChildrenOf("/World/MamaPoints");
  EXPECT_GE(points.size(), 5u);
  EXPECT_LE(points.size(), 6u);
  for (GameObject* p : points) {
    const Vec3 at = p->GetTransform().Position();
    EXPECT_LE(Flat(at, home), 20.0f) << p->Name();
    EXPECT_TRUE(reachable(home, at)) << p->Name();
  }
  const auto spawns = ChildrenOf("/World/ChickenSpawns");
  EXPECT_GE(spawns.size(), 4u);
  for (GameObject* s : spawns)
    EXPECT_TRUE(reachable(home, s->GetTransform().Position())) << s->Name();
  EXPECT_EQ(spawns.front()->Name(), "Spawn_01");

  // Across the whole ground, around the pond and between the trees.
  EXPECT_TRUE(reachable({-45, 0, -45}, {45, 0, 45}));
  EXPECT_TRUE(reachable({-35, 0, -16}, {-9, 0, -16}));
  // A trunk's footprint is cut out.
  GameObject& tree = *ChildrenOf("/World/Trees").front();
  NavMeshHit hit;
  // Finding no mesh within 1 m is also fine; only a point found under the trunk itself would be
  // wrong.
  if (NavMesh::SamplePosition(tree.GetTransform().Position(), hit, 1.0f, NavMesh::AllAreas)) {
    EXPECT_GT(Flat(hit.position, tree.GetTransform().Position()), 0.25f);
  }
}

TEST_F(RealGameWorld, PlayerStandsNearHomeFacingTheCampfireWithTheMainCameraAtEyeHeight) {
  GameObject* player = Find("/Player");
  EXPECT_TRUE(player->CompareTag("Player"));
  ASSERT_NE(player->GetComponent<FirstPersonController>(), nullptr);
  ASSERT_NE(player->GetComponent<FirstPersonLook>(), nullptr);
  ASSERT_NE(player->GetComponent<FirstPersonInput>(), nullptr);
  // No ControlsLayout is made in this fixture, so this is the scene's own setting.
  EXPECT_FALSE(player->GetComponent<FirstPersonInput>()->MobileInput());
  Camera* camera = Camera::Main(world);
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(&camera->GetGameObject(), Find("/Player/Camera"));
  EXPECT_EQ(player->GetComponent<FirstPersonLook>()->Head(), &camera->GetTransform());

  // Gives the controller a few frames to put the body on the ground before the feet are measured.
  Frames(3);
  const Vec3 feet = player->GetTransform().Position();
  EXPECT_NEAR(feet.y, ground->HeightAt(feet.x, feet.z), 1e-3f);
  EXPECT_LT(Flat(feet, At("/World/Home")), 15.0f);
  EXPECT_NEAR(camera->GetTransform().Position().y - feet.y, 1.6f, 1e-3f);
  // The direction to the fire is flattened but the camera's forward is not, so both a turned and a
  // tilted view use up the 5 degrees.
  const Vec3 toFire = glm::normalize(At("/World/CampfireSpot") - feet);
  EXPECT_LT(math::Angle(camera->GetTransform().Forward(), Vec3(toFire.x, 0, toFire.z)), 5.0f);
}

TEST_F(RealGameWorld, WalkingOutOfTheClearingKeepsTheFeetOnTheGroundAndOutOfTheTrees) {
  GameObject* player = Find("/Player");
  auto* controller = player->GetComponent<FirstPersonController>();
  auto* look = player->GetComponent<FirstPersonLook>();
  // Head for the first tree, up the slope it stands on, and keep walking: the body meets the
  // round trunk and slides round it, never into it.
  GameObject& tree = *ChildrenOf("/World/Trees").front();
  const Vec3 trunk = tree.GetTransform().Position();
  Frames(2);
  Vec3 feet = player->GetTransform().Position();
  // With x as the first argument, yaw 0 faces +z and 90 faces +x: a trunk 5 m along both axes
  // gives 45.
  look->SetBodyYaw(std::atan2(trunk.x - feet.x, trunk.z - feet.z) * math::Rad2Deg);
  // The key stays down over all the frames of the loop, until it is released below.
  InputFeed::SetKey(KeyCode::W, true);
  // Time to arrive plus 3 s of pushing. At 4 m/s a trunk 24 m away gives 6 + 3 = 9 s, about 540
  // frames.
  const float seconds = Flat(feet, trunk) / controller->walkSpeed + 3;
  float closest = 1e9f;
  for (int i = 0; i < int(seconds / kDt); ++i) {
    Frames(1);
    feet = player->GetTransform().Position();
    // Looser than the 1e-3 used for a standing player, since the feet are moving over a slope
    // here.
    ASSERT_NEAR(feet.y, ground->HeightAt(feet.x, feet.z), 0.03f) << "frame " << i;
    closest = std::min(closest, Flat(feet, trunk));
  }
  InputFeed::SetKey(KeyCode::W, false);
  EXPECT_TRUE(controller->IsGrounded());
  // The trunk's radius grows with the tree's scale, so a tree of scale 1.2 has 0.36 m.
  const float trunkRadius = 0.3f * tree.GetTransform().LossyScale().x;
  // The two bounds work together: the lower one shows that the body never sank into the trunk, the
  // upper one that it really reached it and did not walk past.
  EXPECT_GT(closest, trunkRadius + controller->radius - 0.02f);
  EXPECT_LT(closest, trunkRadius + controller->radius + 0.05f);
}

// The headless driver, in-process, on the shipped scene: hold W for 2 s.
TEST(RealGameDriver, HoldingWForTwoSecondsWalksEightMetresForwardOnTheGround) {
  headless::HeadlessOptions o;
  o.scene = "RealGame";
  // The same flag that the fixture stores, handed over through the options instead.
  o.presetInts.emplace_back(bwtest::kTutorialDoneKey, 1);
  o.quiet = true;
  o.seed = 3;
  o.scriptText = R"(
wait 5
dump /Player
hold W
wait 2s
release W
wait 3
dump /Player
dump /Player#FirstPersonController
)";
  std::ostringstream console;
  const headless::RunOutcome r = headless::RunHeadless(o, console);
  ASSERT_EQ(r.exitCode, 0) << r.error << "\n" << r.summary;
  const Json summary = Json::parse(r.summary);
  const Json& dumps = summary["dumps"];
  // Fatal, because the dumps are read by index below: the player before the walk, the player after
  // it, then the controller.
  ASSERT_EQ(dumps.size(), 3u);
  const Json& before = dumps[0]["state"]["position"];
  const Json& after = dumps[1]["state"]["position"];
  // Element 2 is z. Forward is +z here, which the unchanged x below confirms.
  const float forward = after[2].get<float>() - before[2].get<float>();
  EXPECT_NEAR(forward, 8.0f, 0.2f);  // 2 s at 4 m/s
  EXPECT_NEAR(after[0].get<float>(), before[0].get<float>(), 0.01f);
  EXPECT_NEAR(after[1].get<float>(), 0.0f, 0.01f);  // the clearing is level
  EXPECT_EQ(dumps[2]["state"]["fields"]["grounded"], true);
}

}  // namespace

namespace {

// The window's layouts on the shipped scene: the desktop hides the touch-only controls and lets
// the mouse act; --touch brings them back with mobile input on.
TEST(RealGameControls, TheDesktopLayoutHidesTouchControlsAndTheTouchLayoutShowsThem) {
  for (const bool touch : {false, true}) {
    World world;
    // Made before the scene loads and kept as a named local, so it lives through the load and the
    // step. Being declared after the World, it is also destroyed before it.
    const ControlsLayout layout(world, touch);
    bwtest::StoreTutorialDone();
    ASSERT_TRUE(world.LoadScene("RealGame")) << world.LastSceneError();
    world.StepWith(kDt, kDt);
    auto* input = world.FindObjectByPath("/Player")->GetComponent<FirstPersonInput>();
    EXPECT_EQ(input->MobileInput(), touch);
    EXPECT_EQ(input->MouseActs(), !touch);
    EXPECT_EQ(world.FindObjectByPath("/HUD/Joystick")->ActiveSelf(), touch);
    EXPECT_EQ(world.FindObjectByPath("/HUD/LookPad")->ActiveSelf(), touch);
    EXPECT_EQ(input->Joystick(),
              world.FindObjectByPath("/HUD/Joystick")->GetComponent<OnScreenJoystick>())
        << "found even while hidden";
  }
}

}  // namespace
