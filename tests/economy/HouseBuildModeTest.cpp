// Build mode: the eight placement rules at their boundaries, the ghost's start yaw, following and
// turning, and what confirm and cancel do, in which order, to the house, the slots and the record.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "economy/HousePlacementRules.h"
#include "platform/physics/Physics.h"
#include "tests/economy/HouseTestScene.h"

namespace {

using namespace housetest;
using engine::PlayerPrefs;
using Rules = HousePlacementRules;

// Exercises placing a house at two levels: the rules alone, through Validate and the footprint
// helpers, and the manager that runs them on a live ghost. Rule tests prepare ground, fire and a
// neighbour, rebuild the navigation mesh and ask for a verdict at a given centre. Manager tests
// buy or move a house, step the world while the ghost follows the player, and then confirm or
// cancel. Stored preferences are wiped before each test, so that no earlier record of houses is
// loaded.
class BuildModeTest : public ::testing::Test {
 protected:
  BuildModeTest() { PlayerPrefs::DeleteAll(); }
};

// Turn about the up axis, in degrees.
engine::Quat Yaw(float degrees) {
  return engine::math::AngleAxis(degrees, engine::Vec3Up);
}

TEST_F(BuildModeTest, EachPlacementRuleAtItsBoundary) {
  HouseTestScene s;
  // Ground beyond the flat square: a 10-degree ramp with a mesh, a ramp of 15 degrees, and a
  // shelf with physics but no navigation mesh.
  s.AddGround(Vec3(0, -0.5f, 100), Vec3(20, 1, 20),
              Yaw(0) * engine::math::AngleAxis(10, Vec3(1, 0, 0)), true);
  // Across a 3 m footprint, 16 degrees rises 3 tan 16 = 0.86 m. That breaks a height limit of 0.8
  // m while a slope limit of 18 still lets it through, so the two rules can be told apart.
  s.AddGround(Vec3(0, -0.5f, 140), Vec3(20, 1, 20), engine::math::AngleAxis(16, Vec3(1, 0, 0)),
              true);
  s.AddGround(Vec3(100, -0.5f, 0), Vec3(20, 1, 20), Yaw(0), false);
  engine::GameObject& trunk = s.world.CreateObject("Trunk", false);
  trunk.GetTransform().SetPosition(Vec3(-20, 1, -20));
  // Two metres high around y = 1, so it stands on the ground and reaches into the house's volume.
  trunk.AddComponent<engine::BoxCollider>().SetSize(Vec3(0.5f, 2, 0.5f));
  trunk.SetActive(true);
  // Needed after the extra ground is added, or the ramps would have no mesh and count as
  // unreachable.
  s.world.GetSystem<engine::NavSystem>().Rebuild();
  s.Start();
  // Put down by hand, without the manager; a different pool entry from the house under test, which
  // would otherwise be its own neighbour.
  HouseInstance* other = s.hutPool->Get(2);  // a placed house at (-10, 0, 10)
  other->GetTransform().SetPosition(Vec3(-10, 0, 10));
  other->SetState(HouseState::Placed);
  other->ShowBuilt();
  const std::vector<engine::Ref<HouseInstance>> placed{other};
  HouseInstance& house = *s.hutPool->Get(0);
  // Together with the half size of 1.5, a centre at z 4.5 puts the wall exactly 3 m from the fire,
  // and 4.4 puts it at 2.9.
  s.fire->SetPosition(Vec3(10, 0, 0));

  // The rows run in order and what a setup changes stays changed. The home distance of 200 set in
  // the third row is what lets the later rows stand 100 m out or more, so moving or removing a row
  // can change the verdict of those after it.
  const struct {
    const char* what;
    // The footprint reaches 1.5 m either way. At x -38.4 the corners lie at -39.9, still on the
    // ground; at -38.6 they lie at -40.1, beyond it. Neighbours 3.6 m apart touch when the two
    // halves of 1.5 have grown by 0.6 m in all, and touching already counts as too near.
    Vec3 center;
    // Runs just before its row; null where the settings left by the rows above will do.
    std::function<void()> setup;
    // An empty text means that the place is allowed.
    const char* reason;
  } cases[] = {
      {"exactly at the home distance", Vec3(30, 0, 0), nullptr, ""},
      {"a hair beyond it", Vec3(30.01f, 0, 0), nullptr, Rules::kTooFar},
      {"a corner still on the ground", Vec3(-38.4f, 0, -30),
       [&] { s.config->maxHomeDistance = 200; }, ""},
      {"a corner off the ground", Vec3(-38.6f, 0, -30), nullptr, Rules::kNoGround},
      {"a 10-degree ramp within 10.5", Vec3(0, 0, 100),
       [&] {
         // The height limit is raised out of the way, so that only the slope can decide this row
         // and the next.
         s.config->maxSlopeDegrees = 10.5f;
         s.config->maxHeightDifference = 5;
       },
       ""},
      {"a 10-degree ramp over 9.5", Vec3(0, 0, 100), [&] { s.config->maxSlopeDegrees = 9.5f; },
       Rules::kTooSteep},
      {"a 16-degree ramp is too uneven for 0.8 m", Vec3(0, 0, 140),
       [&] {
         // The reverse: the slope limit is above 16, so only the height limit can refuse.
         s.config->maxSlopeDegrees = 18;
         s.config->maxHeightDifference = 0.8f;
       },
       Rules::kTooUneven},
      {"a 10-degree ramp rises 0.53 m over 3 m", Vec3(0, 0, 100), nullptr, ""},
      {"the campfire 3 m from a wall", Vec3(10, 0, 4.5f), nullptr, ""},
      {"the campfire 2.9 m from a wall", Vec3(10, 0, 4.4f), nullptr, Rules::kNearFire},
      {"the campfire inside the footprint", Vec3(10, 0, 0.5f), nullptr, Rules::kNearFire},
      {"grown footprints exactly touching", Vec3(-6.4f, 0, 10), nullptr, Rules::kNearHouse},
      {"a hair apart", Vec3(-6.39f, 0, 10), nullptr, ""},
      {"a tree trunk inside the volume", Vec3(-20, 0, -20), [&] { trunk.SetLayer(17); },
       Rules::kInTheWay},
      {"a collider of another layer", Vec3(-20, 0, -20), [&] { trunk.SetLayer(0); }, ""},
      {"no navigation mesh under it", Vec3(100, 0, 0), nullptr, Rules::kUnreachable},
      {"no navigation mesh, none required", Vec3(100, 0, 0),
       [&] { s.config->requireNavMesh = false; }, ""},
  };
  Rules rules;
  for (const auto& c : cases) {
    if (c.setup) c.setup();
    // No frame runs between the rows, so physics has to be brought up to date by hand before it is
    // queried.
    engine::Physics::SyncTransforms();
    const Rules::Surroundings around{s.config, s.home, s.fire, placed};
    float groundY = -99;
    const char* reason = nullptr;
    const bool valid = rules.Validate(around, c.center, Yaw(0), house, groundY, reason);
    // Validate must set the reason on success too: a pointer left null would not match the empty
    // text.
    EXPECT_STREQ(reason, c.reason) << c.what;
    EXPECT_EQ(valid, *c.reason == '\0') << c.what;
  }
}

TEST_F(BuildModeTest, GroundHeightIsTheLowestOfTheFiveSamples) {
  HouseTestScene s;
  // Tilting a slab 1 m thick about its centre lifts the middle of its top to -0.5 + 0.5 / cos 10,
  // about 0.008. The tolerance of 0.02 below covers that.
  s.AddGround(Vec3(0, -0.5f, 100), Vec3(20, 1, 20), engine::math::AngleAxis(10, Vec3(1, 0, 0)),
              true);
  // The ramp is 100 m out and would otherwise fail the distance rule first.
  s.config->maxHomeDistance = 200;
  s.world.GetSystem<engine::NavSystem>().Rebuild();
  s.Start();
  Rules rules;
  const std::vector<engine::Ref<HouseInstance>> none;
  float groundY = 0;
  const char* reason = nullptr;
  ASSERT_TRUE(rules.Validate({s.config, s.home, s.fire, none}, Vec3(0, 0, 100), Yaw(0),
                             *s.hutPool->Get(0), groundY, reason));
  // The ramp falls towards +z: the front corners are 1.5 tan(10 deg) below the centre.
  EXPECT_NEAR(groundY, -1.5f * std::tan(glm::radians(10.0f)), 0.02f);
}

TEST_F(BuildModeTest, FootprintsOverlapOnTurnedAxesToo) {
  const engine::Vec2 half(1.5f, 1.5f);
  // Edges that just meet count as overlapping; 1 cm more sets them free.
  EXPECT_TRUE(Rules::FootprintsOverlap(Vec3(0.0f), Yaw(0), half, Vec3(3, 0, 0), Yaw(0), half));
  EXPECT_FALSE(Rules::FootprintsOverlap(Vec3(0.0f), Yaw(0), half, Vec3(3.01f, 0, 0), Yaw(0), half));
  // Turned 45 degrees, the diamond reaches 2.12 m along x.
  EXPECT_TRUE(Rules::FootprintsOverlap(Vec3(0.0f), Yaw(45), half, Vec3(3.6f, 0, 0), Yaw(0), half));
  // The corner reaches 2.12 and the other half 1.5, so the limit is 3.62 m: 3.6 overlaps and 3.7
  // does not.
  EXPECT_FALSE(Rules::FootprintsOverlap(Vec3(0.0f), Yaw(45), half, Vec3(3.7f, 0, 0), Yaw(0), half));
  // The point is 3 m past the edge on both axes, so the distance is taken to the corner: the root
  // of 9 + 9.
  EXPECT_FLOAT_EQ(Rules::DistanceToFootprint(Vec3(4.5f, 7, 4.5f), Vec3(0.0f), Yaw(0), half),
                  std::sqrt(18.0f))
      << "height does not count";
}

TEST_F(BuildModeTest, ANewHouseStartsFacingThePlayerSnappedHalvesToEven) {
  // Each yaw is the look plus 180, rounded to a multiple of the step. 22.5 gives 202.5 / 45 = 4.5,
  // which goes to 4 and so 180; 67.5 gives 5.5, which goes to 6 and so 270. The result is not
  // wrapped, hence 360, and a step of 0 means no snapping.
  const struct {
    float look, step, yaw;
  } cases[] = {{10, 45, 180},  {22.5f, 45, 180}, {67.5f, 45, 270}, {0, 45, 180},
               {180, 45, 360}, {-90, 45, 90},    {10, 0, 190}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(HouseManager::InitialYaw(c.look, c.step), c.yaw) << c.look << " / " << c.step;

  HouseTestScene s;
  s.Start();
  s.Look(60);
  std::string message;
  ASSERT_TRUE(s.manager->TryBuy(s.hut, message, true));
  // 60 + 180 = 240, and 240 / 45 = 5.33 goes to 5 steps.
  EXPECT_FLOAT_EQ(s.manager->GhostYaw(), 225);
}

TEST_F(BuildModeTest, TheGhostFollowsTheLookAtItsSpeedAndStandsStillWhilePaused) {
  HouseTestScene s;
  s.Start();
  std::string message;
  ASSERT_TRUE(s.manager->TryBuy(s.hut, message, true));
  EXPECT_NEAR(glm::distance(s.manager->GhostCenter(), Vec3(0, 0, 4)), 0, 1e-4f)
      << "half its size plus 2.5 m ahead";
  s.player->SetPosition(Vec3(2, 0, 0));
  s.world.StepWith(0, kDt);  // paused: no move, still validated
  EXPECT_NEAR(s.manager->GhostCenter().x, 0, 1e-5f);
  s.world.StepWith(0.05f, 0.05f);
  // The share of the gap closed in this step: 1 - exp(-0.7), about 0.50, so the ghost goes about 1
  // m of the 2. The exponential makes the result the same however the time is cut into frames.
  const float k = 1 - std::exp(-14 * 0.05f);
  EXPECT_NEAR(s.manager->GhostCenter().x, 2 * k, 1e-4f);
  EXPECT_EQ(s.manager->Ghost()->GetTransform().Position(), s.manager->GhostCenter());
}

TEST_F(BuildModeTest, ConfirmTestsTheRulesAgainAndBuildsInOrder) {
  HouseTestScene s;
  engine::GameObject& chop = s.world.CreateObject("Chop");
  auto& chopper = chop.AddComponent<PupHands>();  // any interaction component
  auto& alreadyOff = chop.AddComponent<PupHands>();
  alreadyOff.SetEnabled(false);
  // Holds one enabled component, one already disabled and a null, which the manager has to pass
  // over.
  s.manager->suspendWhilePlacing = {&chopper, &alreadyOff, nullptr};
  s.Start();
  std::vector<std::string> events;
  // The four connections are kept in locals so that they last for the whole test, and they all
  // write to one list, which shows the order across signals.
  auto l1 = s.manager->Changed.Connect([&] { events.push_back("Changed"); });
  auto l2 = s.manager->PlacementChanged.Connect(
      [&](bool p) { events.push_back(p ? "Placing" : "Done"); });
  auto l3 = s.manager->ValidityChanged.Connect(
      [&](bool v, const std::string& r) { events.push_back(v ? "Valid" : "Invalid:" + r); });
  auto l4 = s.manager->HousePlaced.Connect([&](HouseInstance*) { events.push_back("Placed"); });

  // The ghost stands 4 m ahead, with its centre at z -4 and its near wall at -5.5, half a metre
  // from the fire.
  s.player->SetPosition(Vec3(0, 0, -8));  // the ghost lands on the campfire at (0, 0, -6)
  std::string message;
  ASSERT_TRUE(s.manager->TryBuy(s.hut, message, true));
  EXPECT_EQ(events, (std::vector<std::string>{"Changed", "Invalid:Too close to the campfire",
                                              "Placing", "Invalid:Too close to the campfire"}));
  EXPECT_FALSE(chopper.Enabled());
  HouseInstance* house = s.manager->Ghost();
  EXPECT_TRUE(house->ghostVisual->ActiveSelf());
  // The solid parts stay off until the house is built.
  EXPECT_FALSE(house->solidColliders->ActiveSelf());
  EXPECT_EQ(house->ghostVisual->GetComponent<engine::MeshVisual>()->color, s.config->invalidColor);

  events.clear();
  EXPECT_FALSE(s.manager->ConfirmPlacement());
  // A refused confirm only reports the reason again; the placement goes on.
  EXPECT_TRUE(s.manager->IsPlacing());
  EXPECT_EQ(events, (std::vector<std::string>{"Invalid:Too close to the campfire"}));

  s.player->SetPosition(Vec3(8, 0, 0));
  // Gives the smoothed ghost time to catch up with the moved player.
  s.Step(120);
  EXPECT_TRUE(s.manager->PlacementValid());
  EXPECT_EQ(house->ghostVisual->GetComponent<engine::MeshVisual>()->color, s.config->validColor);
  // Became invalid since the last frame: the confirm tests again and refuses.
  s.fire->SetPosition(house->GetTransform().Position());
  EXPECT_FALSE(s.manager->ConfirmPlacement());
  // The fire goes back, so the same spot is valid again for the confirm below.
  s.fire->SetPosition(Vec3(0, 0, -6));

  events.clear();
  ASSERT_TRUE(s.manager->ConfirmPlacement());
  // The retest reports first and the placement ends next. HousePlaced comes last, when Changed has
  // already gone out.
  EXPECT_EQ(events, (std::vector<std::string>{"Valid", "Done", "Changed", "Placed"}));
  EXPECT_EQ(house->State(), HouseState::Placed);
  EXPECT_FALSE(house->ghostVisual->ActiveSelf());
  EXPECT_TRUE(house->builtVisual->ActiveSelf() && house->solidColliders->ActiveSelf());
  EXPECT_TRUE(chopper.Enabled());
  EXPECT_FALSE(alreadyOff.Enabled()) << "what was off before stays off";
  EXPECT_EQ(s.manager->SleepCapacity(), 8);
  // The record keeps the state as a number, and a placed house is 3. Renumbering the states would
  // change the meaning of saves.
  EXPECT_NE(PlayerPrefs::GetString(HouseManager::SaveKey).find("\"state\":3"), std::string::npos);
}

TEST_F(BuildModeTest, CancelStoresANewHouseAndPutsAMovedOneBackLast) {
  HouseTestScene s;
  s.Start();
  std::string message;
  s.player->SetPosition(Vec3(8, 0, 4));
  ASSERT_TRUE(s.manager->TryBuy(s.hut, message, true));
  HouseInstance* a = s.manager->Ghost();
  s.Step(5);
  ASSERT_TRUE(s.manager->ConfirmPlacement()) << s.manager->InvalidReason();
  s.player->SetPosition(Vec3(-8, 0, 4));
  ASSERT_TRUE(s.manager->TryBuy(s.hut, message, true));
  HouseInstance* b = s.manager->Ghost();
  s.Step(5);
  ASSERT_TRUE(s.manager->ConfirmPlacement());

  ASSERT_TRUE(s.manager->TryBuy(s.hut, message, true));
  HouseInstance* c = s.manager->Ghost();
  // A new house has no earlier place to return to, so it is kept as stored and hidden.
  s.manager->CancelPlacement();
  EXPECT_EQ(c->State(), HouseState::Stored);
  EXPECT_FALSE(c->GetGameObject().ActiveSelf());

  // Move the first, turn it, walk away, cancel: back exactly as it stood, now last.
  const Vec3 where = a->GetTransform().Position();
  const engine::Quat how = a->GetTransform().Rotation();
  ASSERT_TRUE(s.manager->MoveHouse(a));
  EXPECT_TRUE(s.manager->IsMovingPlaced());
  EXPECT_EQ(s.manager->SleepCapacity(), 8) << "a moving house gives no slots";
  EXPECT_FALSE(s.manager->MoveHouse(b)) << "one ghost at a time";
  // Turning and walking away change both parts of the pose, so the checks below cannot pass by the
  // house simply standing still.
  s.manager->Rotate();
  s.player->SetPosition(Vec3(0, 0, 20));
  s.Step(30);
  s.manager->CancelPlacement();
  EXPECT_EQ(a->State(), HouseState::Placed);
  EXPECT_EQ(a->GetTransform().Position(), where);
  EXPECT_NEAR(engine::math::Angle(a->GetTransform().Rotation(), how), 0, 1e-3f);
  ASSERT_EQ(s.manager->PlacedHouses().size(), 2u);
  // The move took the house out of the list and the cancel added it at the end, so the order is
  // now b, a.
  EXPECT_EQ(s.manager->PlacedHouses()[1].Get(), a);
  Vec3 p;
  // Slots are numbered through the houses in list order, 8 to each: b holds 0 to 7, so 8 is the
  // first of a.
  ASSERT_TRUE(s.manager->TryGetSleepSlot(8, p));
  EXPECT_EQ(p, a->GetTransform().FindChild("SleepSlots")->GetChild(0)->Position());
}

TEST_F(BuildModeTest, EightTurnsComeBackToTheStart) {
  HouseTestScene s;
  s.Start();
  // 179 + 180 = 359, which snaps to 8 steps of 45.
  s.Look(179);  // the house faces +z: yaw 360
  std::string message;
  ASSERT_TRUE(s.manager->TryBuy(s.hut, message, true));
  EXPECT_FLOAT_EQ(s.manager->GhostYaw(), 360);
  std::vector<float> yaws;
  for (int i = 0; i < 8; ++i) {
    s.manager->Rotate();
    yaws.push_back(s.manager->GhostYaw());
  }
  // A turn wraps at 360 although the start yaw does not, so the last value is 0 where the first
  // was 360: the same heading. Multiples of 45 are exact in a float, so comparing them directly is
  // fine.
  EXPECT_EQ(yaws, (std::vector<float>{45, 90, 135, 180, 225, 270, 315, 0}));
}

TEST_F(BuildModeTest, WithoutAConfigTheGhostStaysRedAndCanOnlyBeCancelled) {
  HouseTestScene s({.withConfig = false});
  s.Start();
  HouseInstance* house = s.hutPool->Get(0);
  // Set to stored by hand and passed straight to BeginPlacement, so the test does not go through
  // buying.
  house->SetState(HouseState::Stored);
  s.manager->BeginPlacement(house, false);
  s.Step(3);
  // With no config there is no invalidColor to read, so this is a fixed red.
  EXPECT_EQ(house->ghostVisual->GetComponent<engine::MeshVisual>()->color,
            engine::Color(1, 0, 0, 1));
  EXPECT_FALSE(s.manager->ConfirmPlacement());
  s.manager->CancelPlacement();
  EXPECT_EQ(house->State(), HouseState::Stored);
}

}  // namespace
