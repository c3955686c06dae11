// Aiming and walking at named targets in the gameplay scene, in-process, under seeds where the
// pup road's old fixed mouse moves miss: the walk ends within its distance with the
// forward key up, the aim leaves the screen centre on the target, and what they cannot do they
// fail with the target's name, the key up all the same.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "app/headless/PlayerView.h"
#include "app/headless/Script.h"
#include "app/headless/ScriptRunner.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/ui/Camera.h"
#include "tests/support/ReturningPlayer.h"

namespace {

constexpr float kDt = 1.0f / 60;
// The pups stand elsewhere than the pup road's tuned moves expect under these seeds.
constexpr uint32_t kOrderSeed = 1;
constexpr uint32_t kRandomSeed = 1;

// The road's start: the pup told to sit still, looked at from where the family gathers.
constexpr const char* kPupStill = R"(wait 120
call /Family/PupPool/Pup_01#PupRuntimeActor Cower 90
)";

class AimAndWalk : public ::testing::Test {
 protected:
  AimAndWalk() : world(Options()), runner(world, kDt, log) {}
  static engine::WorldOptions Options() {
    engine::Random::Seed(kRandomSeed);
    engine::WorldOptions o;
    o.orderSeed = kOrderSeed;
    return o;
  }
  void SetUp() override {
    bwtest::StoreTutorialDone();
    ASSERT_TRUE(world.LoadScene("RealGame")) << world.LastSceneError();
  }

  bool Run(const std::string& text) {
    const headless::ScriptParseResult parsed = headless::ParseScript(text);
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    return runner.Run(parsed.script);
  }
  engine::Vec3 At(const char* path) const {
    return world.FindObjectByPath(path)->GetTransform().Position();
  }
  float GroundDistance(const char* a, const char* b) const {
    const engine::Vec3 d = At(a) - At(b);
    return std::hypot(d.x, d.z);
  }

  std::ostringstream log;
  engine::World world;
  headless::ScriptRunner runner;
};

TEST_F(AimAndWalk, TheOldFixedMovesMissThePupUnderTheseSeeds) {
  EXPECT_FALSE(Run(std::string(kPupStill) + R"(hold W
wait 0.5s
release W
wait 30
mouse move 150 -136
wait 30
expect /Player#PupInspectInteractor target "/Family/PupPool/Pup_01#PupRuntimeActor"
)"));
  EXPECT_NE(runner.Error().find("line 9: expected /Player#PupInspectInteractor target"),
            std::string::npos)
      << runner.Error();
}

TEST_F(AimAndWalk, WalkingToAndAimingAtThePupTargetItWithTheKeyUp) {
  ASSERT_TRUE(Run(std::string(kPupStill) + R"(walk to /Family/PupPool/Pup_01 within 2
aim at /Family/PupPool/Pup_01
expect /Player#PupInspectInteractor target "/Family/PupPool/Pup_01#PupRuntimeActor"
)")) << runner.Error();
  EXPECT_LE(GroundDistance("/Player", "/Family/PupPool/Pup_01"), 2.0f);
  EXPECT_GT(GroundDistance("/Player", "/Family/PupPool/Pup_01"), 1.0f);  // it stopped
  EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::W));

  // The nearest form picks the pup nearest the player: the centre of the view meets it.
  const char* nearest = nullptr;
  for (const char* pup : {"/Family/PupPool/Pup_00", "/Family/PupPool/Pup_01",
                          "/Family/PupPool/Pup_02"})
    if (!nearest || GroundDistance("/Player", pup) < GroundDistance("/Player", nearest))
      nearest = pup;
  ASSERT_TRUE(Run("aim at nearest PupRuntimeActor\n")) << runner.Error();
  const engine::Transform& view = world.FindObjectByPath("/Player/Camera")->GetTransform();
  const engine::Vec3 to =
      headless::PlayerView::AimPoint(*world.FindObjectByPath(nearest)) - view.Position();
  EXPECT_GT(glm::dot(glm::normalize(to), view.Forward()), std::cos(0.5f * float(M_PI) / 180))
      << nearest;
}

TEST_F(AimAndWalk, WhatCannotBeReachedFailsNamingTheTargetAndLeavesTheKeyUp) {
  EXPECT_FALSE(Run("walk to /World/Trees/Tree_14 timeout 0.5\n"));
  EXPECT_NE(runner.Error().find("could not walk to /World/Trees/Tree_14 within 0.5 s: still "),
            std::string::npos)
      << runner.Error();
  EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::W));

  // Straight down at the player's own feet lies beyond the look's pitch limit.
  EXPECT_FALSE(Run("aim at /Player timeout 0.5\n"));
  EXPECT_NE(runner.Error().find("could not aim at /Player within 0.5 s"), std::string::npos)
      << runner.Error();
  EXPECT_NE(runner.Error().find("beyond the look's pitch limits"), std::string::npos)
      << runner.Error();

  EXPECT_FALSE(Run("aim at nearest PupRuntimeActor pupName \"Nobody\"\n"));
  EXPECT_NE(runner.Error().find("no target 'nearest PupRuntimeActor pupName \"Nobody\"'"),
            std::string::npos)
      << runner.Error();
  EXPECT_FALSE(Run("walk to /World/Trees/Tree_99\n"));
  EXPECT_NE(runner.Error().find("no object at '/World/Trees/Tree_99'"), std::string::npos)
      << runner.Error();
}

}  // namespace
