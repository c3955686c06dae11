#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "family/PupPresentation.h"
#include "tests/family/FamilyTestScene.h"

namespace familytest {
namespace {

float Flat(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Whoever carries meat, as the pups see it.
class MeatHand final : public engine::Component {};

// A pup's body as the actor sees it: counts what the actor asks of it.
class BodyStandIn final : public engine::Component, public PupPresentation {
 public:
  void OnPupSpawned(PupRuntimeActor&) override { ++spawns; }
  void PresentFrame(PupRuntimeActor&, float dt) override {
    ++frames;
    lastDt = dt;
  }
  void RefreshIcon(PupRuntimeActor&) override { ++refreshes; }
  void PlayAmbient(PupRuntimeActor&, const SfxLibrary*) override { ++ambients; }
  void PlayJoy(PupRuntimeActor&, float seconds) override { joySeconds = seconds; }
  int spawns = 0, frames = 0, refreshes = 0, ambients = 0;
  float lastDt = 0, joySeconds = 0;
};

class PupTest : public ::testing::Test {
 protected:
  // One visible pup, Mama at the origin facing +z.
  PupTest() : scene({.poolSize = 1}) {
    scene.family->Initialize();
    pup = scene.pups[0];
  }
  // The pup's formation place, unmoving once the drift is off.
  Vec3 Place() const { return scene.family->SlotPosition(pup->Slot(), pup->Seed(), engine::Time::Now()); }
  void PlaceAt(const Vec3& p) { pup->GetTransform().SetPosition(p); }
  void ThinkNow() {
    pup->WakeUp();  // thinks at the end of its next frame step
    scene.Frame();
  }

  FamilyTestScene scene;
  PupRuntimeActor* pup = nullptr;
};

// ---------------------------------------------------------------- needs

TEST_F(PupTest, NeedsOverTimeWithTheDefaults) {
  EXPECT_FLOAT_EQ(pup->Hunger01(), 0.35f);
  EXPECT_FLOAT_EQ(pup->Happiness01(), 0.7f);
  EXPECT_FLOAT_EQ(pup->Health01(), 1.0f);
  scene.Step(199.0f, 0.1f);
  EXPECT_FALSE(pup->NeedsFood());
  scene.Step(2.0f, 0.1f);  // hungry at 0.65, after 200 s
  EXPECT_TRUE(pup->NeedsFood());
  EXPECT_NEAR(pup->Happiness01(), 0.7f - 0.0003f * 201, 1e-4f);
  scene.Step(132.0f, 0.1f);  // starving (0.85) from about 333 s; health untouched until then
  EXPECT_FLOAT_EQ(pup->Health01(), 1.0f);
  scene.Step(100.0f, 0.1f);
  EXPECT_NEAR(pup->Health01(), 1.0f - 0.1f, 0.002f);
  scene.family->SetFireWarmth(false);  // and cold on top
  scene.Step(100.0f, 0.1f);
  EXPECT_NEAR(pup->Health01(), 0.9f - 0.17f, 0.003f);
}

TEST_F(PupTest, AMealAndNoSecondOneTheSameDay) {
  pup->RestoreNeeds(0.9f, 0.5f, 1.0f, false);
  pup->Feed(false);
  EXPECT_NEAR(pup->Hunger01(), 0.15f, 1e-5f);
  EXPECT_NEAR(pup->Happiness01(), 0.75f, 1e-5f);
  EXPECT_TRUE(pup->Fed());
  EXPECT_EQ(pup->State(), PupState::Eat);
  pup->Feed(false);
  EXPECT_NEAR(pup->Hunger01(), 0.15f, 1e-5f);
  scene.Step(1.4f);
  EXPECT_EQ(pup->State(), PupState::Eat);
  scene.Step(0.2f);  // eating takes 1.5 s
  EXPECT_EQ(pup->State(), PupState::FollowMama);
}

TEST_F(PupTest, ASleepingPupFedAtBedtimeEatsThenFollowsMama) {
  scene.family->SetBedtime(true);
  scene.Step(10.0f);
  ASSERT_EQ(pup->State(), PupState::Sleep);
  pup->Feed(false);
  EXPECT_EQ(pup->State(), PupState::Eat);
  scene.Step(1.6f);
  EXPECT_EQ(pup->State(), PupState::FollowMama);
  EXPECT_TRUE(scene.family->Bedtime());
}

TEST_F(PupTest, RestoredNeedsAreClampedAndNotANumberChangesNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  pup->RestoreNeeds(nan, 0.1f, 0.1f, true);
  pup->RestoreNeeds(0.1f, inf, 0.1f, true);
  pup->RestoreNeeds(0.1f, 0.1f, -inf, true);
  EXPECT_FLOAT_EQ(pup->Hunger01(), 0.35f);
  EXPECT_FLOAT_EQ(pup->Happiness01(), 0.7f);
  EXPECT_FLOAT_EQ(pup->Health01(), 1.0f);
  EXPECT_FALSE(pup->Fed());
  pup->RestoreNeeds(2.0f, -1.0f, 0.4f, true);
  EXPECT_FLOAT_EQ(pup->Hunger01(), 1.0f);
  EXPECT_FLOAT_EQ(pup->Happiness01(), 0.0f);
  EXPECT_FLOAT_EQ(pup->Health01(), 0.4f);
  EXPECT_TRUE(pup->Fed());

  scene.pool->Release(pup);  // a pup outside the family keeps what it had
  pup->RestoreNeeds(0.5f, 0.5f, 0.5f, false);
  EXPECT_FLOAT_EQ(pup->Health01(), 0.4f);
}

// ---------------------------------------------------------------- following

TEST_F(PupTest, FollowSpeedBlendsFromStrollToCatchUpToSprint) {
  scene.familyConfig->wanderNoise = 0;
  struct Case {
    float distance;
    bool walks;
    float speed;
  };
  // Idle pups resume beyond 1.3 m; 1 m/s near the place, 3 m/s from 2.5 m, 6 m/s beyond 25 m,
  // smoothstep between 0.6 m and 2.5 m (halfway at 1.55 m).
  const Case cases[] = {{0.5f, false, 0}, {1.2f, false, 0}, {1.55f, true, 2.0f},
                        {2.5f, true, 3.0f}, {20.0f, true, 3.0f}, {26.0f, true, 6.0f}};
  for (const Case& c : cases) {
    pup->agent->ResetPath();
    scene.Frame();  // settles: no destination
    PlaceAt(Place() + Vec3(c.distance, 0, 0));
    scene.Frame();
    pup->agent->speed = -1;
    ThinkNow();
    EXPECT_EQ(pup->HasDestination(), c.walks) << c.distance;
    if (c.walks) {
      EXPECT_NEAR(pup->agent->speed, c.speed, 0.02f) << c.distance;
    }
  }
}

TEST_F(PupTest, AMovingPupKeepsGoingUntilItsPlaceIsWithinArriveRadius) {
  scene.familyConfig->wanderNoise = 0;
  PlaceAt(Place() + Vec3(1.0f, 0, 0));
  scene.Frame();
  ThinkNow();
  EXPECT_FALSE(pup->HasDestination());  // idle within 1.3 m
  PlaceAt(Place() + Vec3(3.0f, 0, 0));
  ThinkNow();
  ASSERT_TRUE(pup->HasDestination());
  PlaceAt(Place() + Vec3(1.0f, 0, 0));  // still heading there: only 0.6 m stops it
  ThinkNow();
  EXPECT_TRUE(pup->HasDestination());
  EXPECT_NEAR(pup->agent->speed, 1.0f + 2.0f * 0.1143f, 0.02f);  // smoothstep at 0.4 of 1.9 m
}

TEST_F(PupTest, APupWaitsForANearbyPlayerUnlessItsPlaceIsFar) {
  scene.familyConfig->wanderNoise = 0;
  for (const auto& [placeDistance, waits] : std::vector<std::pair<float, bool>>{{4, true}, {8, false}}) {
    const Vec3 start = Place() + Vec3(placeDistance, 0, 0);
    PlaceAt(start);
    engine::Transform& player = scene.AddPlayerCamera(start + Vec3(0, 1.6f, 1.5f));
    scene.Step(2.0f);
    const float moved = Flat(pup->GetTransform().Position(), start);
    if (waits) {
      EXPECT_LT(moved, 0.5f);
    } else {
      EXPECT_GT(moved, 2.0f);
    }
    scene.world.DestroyImmediate(player.GetGameObject());
  }
}

TEST_F(PupTest, WithoutANavigationMeshPupsWalkStraightToTheirPlaces) {
  FamilyTestScene flat({.navMesh = false});
  flat.Step(12.0f);
  for (const auto& p : flat.pool->Active()) {
    ASSERT_FALSE(p->agent->IsOnNavMesh());
    const Vec3 place = flat.family->SlotPosition(p->Slot(), p->Seed(), engine::Time::Now());
    EXPECT_LT(Flat(p->GetTransform().Position(), place), 1.9f) << p->Name();
  }
}

// ---------------------------------------------------------------- the meat carrier

TEST_F(PupTest, AMeatCarrierDrawsUnfedPupsAndTheyWaitFacingIt) {
  scene.mama->SetPosition(Vec3(-25, 0, -25));  // the formation is far away
  engine::GameObject& hand = scene.world.CreateObject("Hand");
  MeatHand& carrier = hand.AddComponent<MeatHand>();
  hand.GetTransform().SetPosition(Vec3(0, 1.6f, 0));
  PlaceAt(Vec3(7, 0, 0));
  scene.Frame();
  MeatCarrierRef::Set(&carrier);
  ThinkNow();
  EXPECT_TRUE(pup->WaitingForFood());
  EXPECT_NEAR(pup->Destination().x, 1.4f, 0.05f);  // 1.4 m in front of the carrier
  EXPECT_NEAR(pup->Destination().z, 0.0f, 0.05f);
  EXPECT_NEAR(pup->agent->speed, 1.8f, 1e-5f);

  scene.Step(5.0f);  // the agent halts its stopping distance short of that point
  Vec3 at = pup->GetTransform().Position();
  EXPECT_LE(Flat(at, Vec3(0.0f)), 1.4f + 0.4f + 0.05f);
  EXPECT_TRUE(pup->WaitingForFood());
  EXPECT_GT(glm::dot(pup->GetTransform().Forward(), glm::normalize(Vec3(-at.x, 0, -at.z))), 0.98f);

  // Within 1.15 x 1.4 m it stops where it is and turns to face the carrier.
  PlaceAt(Vec3(0, 0, -1.5f));
  ThinkNow();
  EXPECT_FALSE(pup->HasDestination());
  scene.Step(1.0f);
  EXPECT_GT(glm::dot(pup->GetTransform().Forward(), Vec3(0, 0, 1)), 0.99f);
  EXPECT_LE(Flat(pup->GetTransform().Position(), Vec3(0, 0, -1.5f)), 0.01f);

  // Once waiting it keeps waiting out to 1.25 x 8 m.
  at = pup->GetTransform().Position();
  hand.GetTransform().SetPosition(at + Vec3(0, 1.6f, 9.5f));
  ThinkNow();
  EXPECT_TRUE(pup->WaitingForFood());
  at = pup->GetTransform().Position();
  hand.GetTransform().SetPosition(at + Vec3(0, 1.6f, 10.5f));
  ThinkNow();
  EXPECT_FALSE(pup->WaitingForFood());
}

TEST_F(PupTest, AFedPupIsNotDrawnToMeat) {
  engine::GameObject& hand = scene.world.CreateObject("Hand");
  MeatCarrierRef::Set(&hand.AddComponent<MeatHand>());
  pup->SetFed(true);
  ThinkNow();
  scene.Step(1.0f);
  EXPECT_FALSE(pup->WaitingForFood());
  MeatCarrierRef::ClearIf(nullptr);  // someone else's claim: kept
  EXPECT_NE(MeatCarrierRef::Get(), nullptr);
  scene.world.DestroyImmediate(hand);
  EXPECT_EQ(MeatCarrierRef::Get(), nullptr);
}

// ---------------------------------------------------------------- stalls

TEST_F(PupTest, AStalledPupOnItsWayToBedIsReroutedNearMama) {
  scene.mama->SetPosition(Vec3(5, 0, 5));
  pup->GoToSleep(Vec3(30, 0, 30), true);
  scene.Step(3.0f);  // walking for more than 2.5 s
  ASSERT_EQ(pup->State(), PupState::GoToSleepSlot);
  ASSERT_LT(Flat(pup->Destination(), Vec3(30, 0, 30)), 0.5f) << "heading for its bed";
  pup->agent->isStopped = true;  // held up short of its bed
  scene.Step(1.0f);
  EXPECT_LE(Flat(pup->Destination(), scene.mama->Position()), 4.0f + 0.1f);
  scene.Step(15.0f);
  EXPECT_EQ(pup->State(), PupState::Sleep);  // where the detour took it
  EXPECT_LE(Flat(pup->GetTransform().Position(), scene.mama->Position()), 4.5f);
}

TEST_F(PupTest, APupThatTurnsRoundForBedAfterALongFollowStillReachesItsBed) {
  // Mama walks off along +z; the pup follows on her heels for a while, never settling.
  scene.familyConfig->wanderNoise = 0;
  PlaceAt(Vec3(0, 0, -1.4f));
  scene.Frame();
  for (int i = 0; i < 6 * 60; ++i) {
    scene.mama->SetPosition(Vec3(0, 0, 1.7f * kDt * float(i)));
    scene.Frame();
  }
  ASSERT_TRUE(pup->HasDestination());
  ASSERT_GT(pup->agent->Velocity().z, 1.0f);
  // Bed lies straight behind it: the pup turns round, passing through a standstill.
  const Vec3 bed(0, 0, -10);
  pup->GoToSleep(bed, true);
  scene.Step(15.0f);
  EXPECT_EQ(pup->State(), PupState::Sleep);
  EXPECT_LT(Flat(pup->GetTransform().Position(), bed), 0.6f);
}

// ---------------------------------------------------------------- commands

TEST_F(PupTest, CoweringLastsItsSecondsButNeverLessThanATenth) {
  const struct {
    float seconds, lasts;
  } cases[] = {{0.5f, 0.5f}, {0.0f, 0.1f}, {-2.0f, 0.1f}, {0.05f, 0.1f}};
  for (const auto& c : cases) {
    pup->WakeUp();
    scene.Frame();
    pup->Cower(c.seconds);
    ASSERT_EQ(pup->State(), PupState::Cower) << c.seconds;
    scene.Step(c.lasts - 2 * kDt);
    EXPECT_EQ(pup->State(), PupState::Cower) << c.seconds;
    scene.Step(3 * kDt);
    EXPECT_NE(pup->State(), PupState::Cower) << c.seconds;
  }
}

TEST_F(PupTest, FeedingFromTheHandTakesTheMeatOnceADay) {
  engine::GameObject& meat = scene.world.CreateObject("Meat");
  engine::GameObject& more = scene.world.CreateObject("MoreMeat");
  EXPECT_FALSE(pup->FeedFromHand(nullptr));
  EXPECT_TRUE(pup->FeedFromHand(&meat));
  EXPECT_FALSE(meat.ActiveSelf()) << "the meat is eaten";
  EXPECT_TRUE(pup->Fed());
  EXPECT_EQ(pup->State(), PupState::Eat);
  EXPECT_FALSE(pup->FeedFromHand(&more)) << "fed today";
  EXPECT_TRUE(more.ActiveSelf()) << "the meat stays in the hand";
}

TEST_F(PupTest, RebedSendsThePupBackToItsSleepingPlace) {
  // Without a house or a ring place, a sleeping place is a fresh spot within 1.5 m of home.
  const Vec3 home = scene.family->HomePosition();
  pup->GoToSleep(scene.family->SleepPosition(pup->SleepSlot()), true);
  scene.Step(15.0f);
  ASSERT_EQ(pup->State(), PupState::Sleep);
  PlaceAt(Vec3(6, 0, 6));  // moved off its place while it slept
  pup->Rebed();
  EXPECT_EQ(pup->State(), PupState::GoToSleepSlot);
  EXPECT_LE(Flat(pup->Destination(), home), 1.5f + 0.01f);
  EXPECT_TRUE(pup->Warm()) << "as warm as it was";
  scene.Step(15.0f);
  EXPECT_EQ(pup->State(), PupState::Sleep);
  EXPECT_LT(Flat(pup->GetTransform().Position(), home), 2.2f);
}

// Without a FamilyConfig the family and its pups run on their own defaults.
TEST(PupWithoutFamilyConfig, StartsFollowsAndGetsHungryOnTheDefaults) {
  FamilyTestScene scene({.poolSize = 1, .withFamilyConfig = false});
  scene.family->Initialize();
  PupRuntimeActor* pup = scene.pups[0];
  ASSERT_EQ(scene.family->Config(), nullptr);
  EXPECT_FLOAT_EQ(pup->Hunger01(), 0.35f);
  EXPECT_FLOAT_EQ(pup->Happiness01(), 0.7f);
  EXPECT_FALSE(pup->NeedsFood());
  pup->RestoreNeeds(0.65f, 0.7f, 1.0f, false);
  EXPECT_TRUE(pup->NeedsFood()) << "hungry from 0.65";
  // Its place: 1.4 m straight behind Mama for slot 0, drifting at most 0.6 m sideways.
  const Vec3 place = scene.family->SlotPosition(0, 0, 0);
  EXPECT_NEAR(Flat(place, scene.mama->Position() - 1.4f * scene.mama->Forward()), 0, 0.61f);
  const float before = Flat(pup->GetTransform().Position(), place);
  scene.Step(4.0f);
  const float after = Flat(pup->GetTransform().Position(), scene.family->SlotPosition(0, 0, 0));
  EXPECT_LT(after, before) << "it heads for its place";
}

// ---------------------------------------------------------------- carrying

TEST_F(PupTest, PickUpAtATinyScaleThenSetDownAndRecover) {
  const Vec3 base = pup->GetTransform().LocalScale();
  engine::GameObject& hand = scene.world.CreateObject("HoldSocket");
  hand.GetTransform().SetPosition(Vec3(2, 1.2f, 2));
  pup->PickUp(&hand.GetTransform(), Vec3(0, -0.2f, 0.5f), 0.05f);
  EXPECT_EQ(pup->State(), PupState::Held);
  EXPECT_EQ(pup->GetTransform().Parent(), &hand.GetTransform());
  EXPECT_EQ(pup->GetTransform().LocalPosition(), Vec3(0, -0.2f, 0.5f));
  EXPECT_EQ(pup->GetTransform().LocalScale(), base * 0.1f);
  EXPECT_FALSE(pup->agent->Enabled());
  EXPECT_FALSE(pup->col->Enabled());

  scene.family->SetBedtime(true);  // a held pup ignores bedtime
  EXPECT_EQ(pup->State(), PupState::Held);
  pup->WakeUp();
  pup->Cower(1.0f);
  EXPECT_EQ(pup->State(), PupState::Held);

  pup->SetDown(Vec3(3, 0, -2), 90.0f);
  EXPECT_EQ(pup->State(), PupState::Recover);
  EXPECT_EQ(pup->GetTransform().Parent(), nullptr);
  EXPECT_EQ(pup->GetTransform().LocalScale(), base);
  EXPECT_NEAR(pup->GetTransform().Forward().x, 1.0f, 1e-4f);
  EXPECT_TRUE(pup->agent->Enabled());
  EXPECT_TRUE(pup->agent->IsOnNavMesh());
  EXPECT_TRUE(pup->col->Enabled());
  scene.Step(0.2f);
  EXPECT_EQ(pup->State(), PupState::Recover);
  scene.Step(0.1f);
  EXPECT_EQ(pup->State(), PupState::FollowMama);  // and follows Mama, bedtime or not
}

TEST_F(PupTest, InspectingAndEndingWithOrWithoutAHoldSocket) {
  engine::GameObject& view = scene.world.CreateObject("InspectSocket");
  engine::GameObject& hand = scene.world.CreateObject("HoldSocket");
  pup->BeginInspect(&view.GetTransform());
  EXPECT_EQ(pup->State(), PupState::Inspected);
  pup->GoToSleep(Vec3(1, 0, 1), true);
  EXPECT_EQ(pup->State(), PupState::Inspected);
  pup->EndInspect(&hand.GetTransform());
  EXPECT_EQ(pup->State(), PupState::Held);
  EXPECT_EQ(pup->GetTransform().Parent(), &hand.GetTransform());
  pup->BeginInspect(&view.GetTransform());
  pup->EndInspect(nullptr);
  EXPECT_EQ(pup->State(), PupState::Recover);
  EXPECT_EQ(pup->GetTransform().Parent(), nullptr);
}

TEST_F(PupTest, ANameCanBeGivenAndABlankOneRestoresTheObjectsName) {
  pup->SetName("Bramble");
  EXPECT_EQ(pup->Name(), "Bramble");
  EXPECT_EQ(pup->DisplayName(), "Bramble");
  for (const char* blank : {"", "   ", "\t \n"}) {
    pup->SetName("Bramble");
    pup->SetName(blank);
    EXPECT_EQ(pup->Name(), "Pup_0") << '"' << blank << '"';
  }
}

// ---------------------------------------------------------------- the body seam

TEST(PupBodyTest, TheActorDrivesItsBodyAndItsRig) {
  FamilyTestScene scene({.poolSize = 2});
  // Body and rig join before the pups first activate, as scene data has them.
  PupRuntimeActor& pup = *scene.pups[0];
  PupRuntimeActor& bare = *scene.pups[1];
  BodyStandIn& look = pup.GetGameObject().AddComponent<BodyStandIn>();
  engine::GameObject& slot = pup.GetTransform().FindChild("VisualSlot")->GetGameObject();
  CharacterVisual& visual = slot.AddComponent<CharacterVisual>();
  visual.height = 0.5f;
  pup.visual = &visual;
  ProceduralCharacterAnimator& rig = bare.GetTransform().FindChild("VisualSlot")->GetGameObject()
                                         .AddComponent<ProceduralCharacterAnimator>();
  scene.gameConfig->startPups = 2;
  scene.family->Initialize();

  EXPECT_EQ(look.spawns, 1);
  EXPECT_EQ(bare.RigAnimator(), &rig);  // found on the pose root
  engine::GameObject& reference = scene.world.CreateObject("Reference");
  ProceduralCharacterAnimator& expected = reference.AddComponent<ProceduralCharacterAnimator>();
  expected.SetPupGaitVariant(1);
  EXPECT_EQ(rig.GaitVariant(), expected.GaitVariant());  // the pup's pool index
  EXPECT_FLOAT_EQ(rig.Phase(), expected.Phase());

  scene.Step(0.5f);
  EXPECT_EQ(look.frames, 30);
  EXPECT_FLOAT_EQ(look.lastDt, kDt);
  pup.Feed(false);
  EXPECT_EQ(look.refreshes, 1);
  pup.Cheer(0.1f);
  EXPECT_FLOAT_EQ(look.joySeconds, 0.6f);
  pup.PlayAmbient(nullptr);
  EXPECT_EQ(look.ambients, 1);
  EXPECT_FALSE(pup.needIcon->ActiveSelf());  // hidden until the body shows it

  // The visual's height sizes the aim point and the pose unit; 0.35 m without one.
  EXPECT_NEAR(pup.AimPoint().y - pup.GetTransform().Position().y, 0.3f, 1e-5f);
  EXPECT_NEAR(bare.AimPoint().y - bare.GetTransform().Position().y, 0.35f, 1e-5f);
  EXPECT_FLOAT_EQ(pup.PoseUnit(), 0.5f);
  EXPECT_FLOAT_EQ(bare.PoseUnit(), 0.35f);
}

}  // namespace
}  // namespace familytest
