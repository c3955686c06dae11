// The walking body: keys and the joystick move it along its own heading, it keeps its feet on
// the ground, stops at solid things on the blocking layers and slides along walls.

#include <gtest/gtest.h>

#include <vector>

#include "platform/fps/ActionButton.h"
#include "platform/fps/LookPad.h"
#include "platform/fps/OnScreenJoystick.h"
#include "tests/platform/fps/FpsTestRig.h"

namespace fpstest {
namespace {

class Walking : public ::testing::Test {
 protected:
  void Hold(KeyCode key, float seconds) {
    InputFeed::SetKey(key, true);
    rig.Seconds(seconds);
    InputFeed::SetKey(key, false);
    rig.Frames(1);
  }
  Rig rig;
};

TEST_F(Walking, KeysWalkAlongTheBodysHeadingAtWalkOrSprintSpeed) {
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;
    float yaw;
    Vec3 expected;  // after 1 s
  };
  const float s = 4.0f;          // walk speed
  const float r = 6.5f;          // sprint speed
  const float d = s / std::sqrt(2.0f);
  const std::vector<Case> cases = {
      {"W", {KeyCode::W}, 0, {0, 0, s}},
      {"S", {KeyCode::S}, 0, {0, 0, -s}},
      {"D", {KeyCode::D}, 0, {s, 0, 0}},
      {"A", {KeyCode::A}, 0, {-s, 0, 0}},
      {"up arrow", {KeyCode::UpArrow}, 0, {0, 0, s}},
      {"W turned right", {KeyCode::W}, 90, {s, 0, 0}},
      {"W turned around", {KeyCode::W}, 180, {0, 0, -s}},
      {"W and D are no faster", {KeyCode::W, KeyCode::D}, 0, {d, 0, d}},
      {"W against S", {KeyCode::W, KeyCode::S}, 0, {0, 0, 0}},
      {"sprint", {KeyCode::W, KeyCode::LeftShift}, 0, {0, 0, r}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig local;
    local.Ground();
    Player p = local.MakePlayer({0, 0, 0}, c.yaw);
    local.Frames(1);
    const Vec3 start = p.Feet();
    for (KeyCode k : c.keys) InputFeed::SetKey(k, true);
    local.Frames(60);
    for (KeyCode k : c.keys) InputFeed::SetKey(k, false);
    local.Frames(2);
    const Vec3 moved = p.Feet() - start;
    // One frame of slack: the key shows from the first stepped frame on.
    EXPECT_NEAR(moved.x, c.expected.x, 0.1f);
    EXPECT_NEAR(moved.z, c.expected.z, 0.1f);
    EXPECT_NEAR(p.Feet().y, 0.0f, 1e-3f);
    EXPECT_TRUE(p.controller->IsGrounded());
  }
}

TEST_F(Walking, JoystickWalksAndAddsToTheKeys) {
  rig.Ground();
  GameObject& stickObject = rig.world.CreateObject("Joystick");
  auto& stick = stickObject.AddComponent<OnScreenJoystick>();
  Player p = rig.MakePlayer({0, 0, 0});
  p.input->joystick = &stick;

  stick.SetValue({0.5f, 0});
  rig.Seconds(1);
  EXPECT_NEAR(p.Feet().x, 2.0f, 0.1f);  // half a deflection, half the speed
  EXPECT_NEAR(p.Feet().z, 0.0f, 1e-3f);

  // Stick and keys together never exceed full speed.
  stick.SetValue({0, 1});
  InputFeed::SetKey(KeyCode::W, true);
  const Vec3 before = p.Feet();
  rig.Seconds(1);
  EXPECT_NEAR(p.Feet().z - before.z, 4.0f, 0.1f);
  InputFeed::SetKey(KeyCode::W, false);

  // A stick switched off (the HUD hiding it) lets go and walks nothing.
  stick.SetEnabled(false);
  EXPECT_EQ(stick.Value(), Vec2(0.0f));
  rig.Frames(2);
  const Vec3 still = p.Feet();
  rig.Seconds(0.5f);
  EXPECT_EQ(p.Feet(), still);
}

TEST_F(Walking, InputFindsTheControlsItWasNotGivenHiddenOnesToo) {
  rig.Ground();
  GameObject& hud = rig.world.CreateObject("HUD");
  auto add = [&](const char* name) -> GameObject& {
    GameObject& go = rig.world.CreateObject(name);
    go.GetTransform().SetParent(&hud.GetTransform());
    return go;
  };
  auto& stick = add("Joystick").AddComponent<OnScreenJoystick>();
  auto& pad = add("LookArea").AddComponent<LookPad>();
  add("ShotButton").AddComponent<ActionButton>();
  auto& sprint = add("SprintButton").AddComponent<ActionButton>();
  hud.SetActive(false);  // hidden at start, as the tutorial does
  Player p = rig.MakePlayer({0, 0, 0});
  rig.Frames(1);
  EXPECT_EQ(p.input->Joystick(), &stick);
  ASSERT_EQ(p.input->lookPads.size(), 1u);
  EXPECT_EQ(p.input->lookPads[0].Get(), &pad);
  EXPECT_EQ(p.input->sprintButton.Get(), &sprint);

  hud.SetActive(true);
  stick.SetValue({0, 1});
  sprint.Press();
  rig.Seconds(1);
  EXPECT_NEAR(p.Feet().z, 6.5f, 0.15f);  // the sprint button runs
}

TEST_F(Walking, ControlOffOrPausedWalksNothingButStillFalls) {
  rig.Ground();
  Player p = rig.MakePlayer({0, 3, 0});
  p.controller->SetCanControl(false);
  InputFeed::SetKey(KeyCode::W, true);
  rig.Seconds(1.5f);
  EXPECT_NEAR(p.Feet().x, 0.0f, 1e-5f);
  EXPECT_NEAR(p.Feet().z, 0.0f, 1e-5f);
  EXPECT_NEAR(p.Feet().y, 0.0f, 1e-3f);  // it fell to the ground all the same
  EXPECT_TRUE(p.controller->IsGrounded());

  rig.world.GetTime().timeScale = 0;
  p.controller->SetCanControl(true);
  rig.Seconds(0.5f);
  EXPECT_NEAR(p.Feet().z, 0.0f, 1e-5f);

  rig.world.GetTime().timeScale = 1;
  rig.Seconds(0.5f);
  EXPECT_NEAR(p.Feet().z, 2.0f, 0.1f);
}

TEST_F(Walking, FeetFollowHillsUpAndDownAndFallOffLedges) {
  HeightfieldGround& ground = rig.Ground({{{0, 10}, 8.0f, 2.5f}});
  Player p = rig.MakePlayer({0, 0, 0});
  InputFeed::SetKey(KeyCode::W, true);
  float highest = 0;
  for (int i = 0; i < 300; ++i) {  // over the hill and down the far side
    rig.Frames(1);
    const Vec3 f = p.Feet();
    ASSERT_NEAR(f.y, ground.HeightAt(f.x, f.z), 0.02f) << "frame " << i << " at z " << f.z;
    highest = std::max(highest, f.y);
  }
  InputFeed::SetKey(KeyCode::W, false);
  EXPECT_GT(p.Feet().z, 18.0f);
  EXPECT_NEAR(highest, 2.5f, 0.1f);

  // A raised ground slab: walking off its edge is a fall, and the landing is on the lower ground.
  Rig cliff;
  cliff.Ground();
  GameObject& slab = cliff.world.CreateObject("Slab", false);
  slab.SetLayer(kGroundLayer);
  slab.GetTransform().SetPosition({0, 1, 0});
  slab.AddComponent<BoxCollider>().SetSize({4, 2, 4});
  slab.SetActive(true);
  Player q = cliff.MakePlayer({0, 2, 0});
  cliff.Frames(1);
  EXPECT_NEAR(q.Feet().y, 2.0f, 1e-3f);
  InputFeed::SetKey(KeyCode::W, true);
  bool fell = false;
  for (int i = 0; i < 60; ++i) {
    cliff.Frames(1);
    fell = fell || !q.controller->IsGrounded();
  }
  InputFeed::SetKey(KeyCode::W, false);
  cliff.Frames(30);
  EXPECT_TRUE(fell);
  EXPECT_NEAR(q.Feet().y, 0.0f, 1e-3f);
  EXPECT_GT(q.Feet().z, 2.5f);
}

TEST_F(Walking, TreesAndWallsOnBlockingLayersStopTheBodyOthersDoNot) {
  rig.Ground();
  rig.Tree("Tree", {0, 0, 5});                                  // Tree layer: blocks
  rig.Tree("Sapling", {3, 0, 5}, 0.3f, /*Carryable*/ 11);       // not a blocking layer
  Player p = rig.MakePlayer({0, 0, 0});
  Hold(KeyCode::W, 2);
  EXPECT_NEAR(p.Feet().z, 5 - 0.3f - 0.35f, 0.02f);  // trunk radius + body radius short
  EXPECT_NEAR(p.Feet().x, 0.0f, 0.02f);

  Player q = rig.MakePlayer({3, 0, 0});
  p.object->SetActive(false);
  Hold(KeyCode::W, 2);
  EXPECT_GT(q.Feet().z, 7.0f);  // straight through the sapling
}

TEST_F(Walking, WalkingIntoATurnedWallSlidesAlongIt) {
  rig.Ground();
  // A wall across the way, turned 45 degrees: walking forward slides to the right along it.
  rig.Wall("Wall", {0, 1, 4}, {12, 2, 0.2f}, -45);
  Player p = rig.MakePlayer({0, 0, 0});
  Hold(KeyCode::W, 3);
  const Vec3 f = p.Feet();
  EXPECT_GT(f.x, 2.0f);
  // Never on the far side of the wall: the distance to its plane stays at least the radius.
  const Vec3 normal = math::Rotate(math::AngleAxis(-45, Vec3Up), Vec3Forward);
  EXPECT_LT(glm::dot(f - Vec3(0, 0, 4), normal), -0.34f);
}

TEST_F(Walking, LongFramesDoNotPassThroughThinWalls) {
  rig.Ground();
  rig.Wall("Fence", {0, 1, 3}, {10, 2, 0.1f}, 0);
  Player p = rig.MakePlayer({0, 0, 0});
  InputFeed::SetKey(KeyCode::W, true);
  rig.Frames(10, 0.25f);  // a metre a frame
  InputFeed::SetKey(KeyCode::W, false);
  EXPECT_NEAR(p.Feet().z, 3 - 0.05f - 0.35f, 0.02f);
}

TEST_F(Walking, ABodyPlacedInsideATreeIsPushedOut) {
  rig.Ground();
  rig.Tree("Tree", {0, 0, 0}, 0.5f);
  Player p = rig.MakePlayer({0.1f, 0, 0});
  rig.Frames(2);
  EXPECT_NEAR(glm::length(Vec2(p.Feet().x, p.Feet().z)), 0.85f, 0.02f);
  EXPECT_GT(p.Feet().x, 0.0f);  // out on the side it was already on
}

TEST_F(Walking, WarpPutsTheFeetDownAtRest) {
  rig.Ground();
  Player p = rig.MakePlayer({0, 0, 0});
  rig.Frames(1);
  p.controller->Warp({10, 5, -3});
  EXPECT_EQ(p.Feet(), Vec3(10, 5, -3));
  rig.Seconds(1.5f);
  EXPECT_NEAR(p.Feet().y, 0.0f, 1e-3f);
  EXPECT_NEAR(p.Feet().x, 10.0f, 1e-5f);
}

}  // namespace
}  // namespace fpstest
