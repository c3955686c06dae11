/*
 * Checks the family manager together with its pup pool: growth by day, restoring, sleeping places,
 * bedtime, meals, healing and the formation behind Mama. Two numbers run through the tests: the
 * total family size, which may be huge, and the visible pups, which the pool and a cap limit.
 * Tests build their own scene, adjust configs or pool entries, and then start the family through
 * Initialize, a frame or a call that initialises it on demand. Start-up settings must therefore be
 * in place before that first call. Several tests count PupsChanged events to show that one
 * operation reports once, however many pups it moves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "tests/family/FamilyTestScene.h"

namespace familytest {
namespace {

// Growth stops at this value, because doubling a signed 64-bit count past it would overflow.
constexpr int64_t kMaxPups = std::numeric_limits<int64_t>::max();

// ---------------------------------------------------------------- growth

struct GrowthCase {
  const char* name;
  int64_t startSize;
  // Zero means no cap.
  int64_t cap;
  std::vector<std::pair<int, int64_t>> days;  // BeginDay(day) -> family size after it
};

// Has no state of its own; the table row is the only input, and the test body builds a new scene
// for it.
class FamilyGrowth : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(FamilyGrowth, DoublesUpToTheCapAndSaturates) {
  const GrowthCase& c = GetParam();
  FamilyTestScene scene;
  scene.gameConfig->maxTotalPups = c.cap;
  // Restoring with day 1 as the last growth day makes BeginDay(2) exactly one doubling. It also
  // gets the family ready, so no Initialize call is needed.
  scene.family->RestoreProgress(c.startSize, 1);
  // The cap does not touch a restored size: 40 pups under a cap of 10 are still 40 here, and only
  // the next BeginDay brings them down to 10.
  ASSERT_EQ(scene.family->TotalPups(), c.startSize);
  for (const auto& [day, expected] : c.days) {
    scene.family->BeginDay(day);
    EXPECT_EQ(scene.family->TotalPups(), expected) << c.name << ", day " << day;
  }
}

// Growth doubles once per day passed since the last growth day. From 3, day 2 gives 6, a repeated
// day 2 changes nothing, and day 5 adds three doublings: 6, 12, 24, 48. In the last row 2^62
// doubled would be 2^63, one more than the type can hold, so the size stays at the maximum. Cases
// are named by index because the row names contain spaces and commas.
INSTANTIATE_TEST_SUITE_P(
    Table, FamilyGrowth,
    ::testing::Values(
        GrowthCase{"three, no cap", 3, 0, {{2, 6}, {2, 6}, {5, 48}}},
        GrowthCase{"cap 10", 3, 10, {{2, 6}, {3, 10}, {4, 10}, {9, 10}}},
        GrowthCase{"cap 5", 3, 5, {{2, 5}}},
        GrowthCase{"none stays none", 0, 0, {{2, 0}, {1000000, 0}}},
        GrowthCase{"above a lowered cap", 40, 10, {{2, 10}}},
        GrowthCase{"saturates", int64_t(1) << 62, 0, {{2, kMaxPups}, {3, kMaxPups}, {70, kMaxPups}}}),
    [](const auto& info) { return std::string("case") + std::to_string(info.index); });

TEST(FamilyGrowthTest, ANewDayShowsTheGrownFamilyUpToThePool) {
  FamilyTestScene scene;
  scene.Frame();
  ASSERT_EQ(scene.family->VisiblePups(), 3);
  int changes = 0;
  engine::Connection watch = scene.family->PupsChanged.Connect([&] { ++changes; });
  scene.family->BeginDay(2);
  EXPECT_EQ(scene.family->VisiblePups(), 6);
  // Three pups appeared, but the new day is reported as one change.
  EXPECT_EQ(changes, 1);
  scene.family->BeginDay(3);  // 12, but the pool holds 8
  EXPECT_EQ(scene.family->TotalPups(), 12);
  EXPECT_EQ(scene.family->VisiblePups(), 8);
}

// ---------------------------------------------------------------- family size

TEST(FamilySizeTest, ActivationsPerCallAreLimited) {
  // The second argument of SetTotalPups limits how many pups one call may show. With a limit of 10
  // the 3 visible pups become 13. With 64 the call could reach 67 from a pool of 80, yet it stops
  // at 64 after 61 changes, so a separate ceiling on visible pups also applies. The total becomes
  // 100 either way.
  for (const auto& [limit, visible, changes] :
       std::vector<std::tuple<int, int, int>>{{64, 64, 61}, {10, 13, 10}}) {
    FamilyTestScene scene({.poolSize = 80});
    scene.family->Initialize();
    ASSERT_EQ(scene.family->VisiblePups(), 3);
    EXPECT_EQ(scene.family->SetTotalPups(100, limit), changes);
    EXPECT_EQ(scene.family->VisiblePups(), visible);
    EXPECT_EQ(scene.family->TotalPups(), 100);
  }
}

TEST(FamilySizeTest, NegativeSizeCountsAsNoneAndAnUnchangedFamilyRaisesNothing) {
  FamilyTestScene scene;
  scene.family->Initialize();
  int changes = 0;
  engine::Connection watch = scene.family->PupsChanged.Connect([&] { ++changes; });
  EXPECT_EQ(scene.family->SetTotalPups(3, 64), 0);
  EXPECT_EQ(changes, 0);
  // The return value counts pups hidden as well as shown: a size of -5 is stored as 0, and the
  // three visible pups go away in one reported change.
  EXPECT_EQ(scene.family->SetTotalPups(-5, 64), 3);
  EXPECT_EQ(scene.family->TotalPups(), 0);
  EXPECT_EQ(scene.family->VisiblePups(), 0);
  EXPECT_EQ(changes, 1);
}

TEST(FamilySizeTest, ANegativeVisibleCapHidesEveryPupAndStops) {
  FamilyTestScene scene;
  scene.family->Initialize();
  scene.gameConfig->visiblePupCap = -4;
  // With the largest possible limit, hiding has to end because no visible pup is left. The count
  // can never get down to -4, so a loop waiting for that value would not finish.
  EXPECT_EQ(scene.family->SetTotalPups(10, std::numeric_limits<int>::max()), 3);
  EXPECT_EQ(scene.family->VisiblePups(), 0);
  EXPECT_EQ(scene.family->TotalPups(), 10);
  EXPECT_EQ(scene.family->SetTotalPups(20, std::numeric_limits<int>::max()), 0);
}

TEST(FamilySizeTest, AFullPoolEndsActivationButKeepsTheCount) {
  FamilyTestScene scene({.poolSize = 4});
  scene.family->Initialize();
  // Three of the four pups are already visible, so just one can be added. The remaining 46 exist
  // in the total alone.
  EXPECT_EQ(scene.family->SetTotalPups(50, 64), 1);
  EXPECT_EQ(scene.family->VisiblePups(), 4);
  EXPECT_EQ(scene.family->TotalPups(), 50);
}

TEST(FamilySizeTest, WithoutGameConfigThePoolDecides) {
  FamilyTestScene scene({.poolSize = 6, .withGameConfig = false});
  scene.pool->initiallyActive = 2;
  scene.family->Initialize();
  EXPECT_EQ(scene.family->VisiblePups(), 2);
  scene.family->BeginDay(4);  // no cap: 2 -> 16, shown up to the pool's size
  EXPECT_EQ(scene.family->TotalPups(), 16);
  EXPECT_EQ(scene.family->VisiblePups(), 6);
}

// ---------------------------------------------------------------- restore

TEST(FamilyRestoreTest, ReleasesTheOldestAndRenumbersTheRest) {
  FamilyTestScene scene;
  scene.family->Initialize();
  ASSERT_EQ(scene.ActiveIndices(), (std::vector<int>{0, 1, 2}));
  int changes = 0;
  engine::Connection watch = scene.family->PupsChanged.Connect([&] { ++changes; });

  // Going from three pups to one releases from the front of the active list, so pups 0 and 1 leave
  // and pup 2 stays. Its slot and sleep slot both move from 2 to 0, which keeps the numbering free
  // of gaps.
  scene.family->RestoreProgress(1, 4);
  EXPECT_EQ(scene.ActiveIndices(), (std::vector<int>{2}));
  EXPECT_EQ(scene.pups[2]->Slot(), 0);
  EXPECT_EQ(scene.pups[2]->SleepSlot(), 0);
  EXPECT_FALSE(scene.pups[0]->GetGameObject().ActiveSelf());
  EXPECT_EQ(scene.family->LastGrowthDay(), 4);
  EXPECT_EQ(changes, 2);  // the size change, then the restore itself

  scene.family->BeginDay(4);  // the saved day does not grow again
  EXPECT_EQ(scene.family->TotalPups(), 1);

  // Pups come back by lowest free pool index, keeping it.
  scene.family->SetTotalPups(3, 64);
  // Returning pups join the end of the active list. Slot follows the position in that list while
  // the pool index stays fixed, so pup 0 now has slot 1.
  EXPECT_EQ(scene.ActiveIndices(), (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(scene.pups[0]->PoolIndex(), 0);
  EXPECT_EQ(scene.pups[0]->Slot(), 1);
}

TEST(FamilyRestoreTest, SavedDayBelowOneCountsAsOne) {
  FamilyTestScene scene;
  // The day is raised to 1 while the size of 5 is taken as given. Left at -3, a following
  // BeginDay(2) would count five days of growth instead of one.
  scene.family->RestoreProgress(5, -3);
  EXPECT_EQ(scene.family->LastGrowthDay(), 1);
  EXPECT_EQ(scene.family->VisiblePups(), 5);
}

// ---------------------------------------------------------------- pool

TEST(PupPoolTest, EmptyEntriesCountTowardsTheStartCount) {
  FamilyTestScene scene({.poolSize = 2});
  // A pool index is the position in this list, gaps included, so pups[1] gets index 2 and the
  // capacity is 3. The empty entry uses up the second of the two start places, which leaves one
  // visible pup. Asking for the gap or for a negative index gives null.
  scene.pool->entries = {scene.pups[0], nullptr, scene.pups[1]};
  scene.gameConfig->startPups = 2;
  scene.family->Initialize();
  EXPECT_EQ(scene.ActiveIndices(), (std::vector<int>{0}));
  EXPECT_EQ(scene.pups[1]->PoolIndex(), 2);
  EXPECT_EQ(scene.pool->Capacity(), 3);
  EXPECT_EQ(scene.pool->GetByIndex(1), nullptr);
  EXPECT_EQ(scene.pool->GetByIndex(-1), nullptr);
  EXPECT_EQ(scene.pool->GetByIndex(2), scene.pups[1]);
}

TEST(PupPoolTest, EntriesLeftActiveBeyondTheStartCountAreHidden) {
  FamilyTestScene scene;
  // Switched on before start-up, as a scene might have been saved. Initialize has to hide it,
  // since only the first three entries start visible.
  scene.pups[5]->GetGameObject().SetActive(true);
  scene.family->Initialize();
  EXPECT_FALSE(scene.pups[5]->GetGameObject().ActiveSelf());
  EXPECT_EQ(scene.family->VisiblePups(), 3);
}

TEST(PupPoolTest, AcquireAndReleaseByIndex) {
  FamilyTestScene scene;
  scene.family->Initialize();
  PupRuntimeActor* pup = nullptr;
  // Index 1 is already visible and index 8 is one past the end of the pool of eight, so both
  // requests are refused.
  EXPECT_FALSE(scene.pool->TryAcquireIndex(1, Vec3(0.0f), engine::Quat(1, 0, 0, 0), pup));
  EXPECT_FALSE(scene.pool->TryAcquireIndex(8, Vec3(0.0f), engine::Quat(1, 0, 0, 0), pup));
  ASSERT_TRUE(scene.pool->TryAcquireIndex(6, Vec3(2, 0, 3), engine::Quat(1, 0, 0, 0), pup));
  EXPECT_EQ(pup, scene.pups[6]);
  EXPECT_TRUE(pup->Spawned());
  EXPECT_EQ(scene.pool->FreeCount(), 4);
  // If releasing a free pup raised the free count, the same pup could be handed out twice. The
  // count stays at 4, which is 8 less the 3 starters and the one acquired.
  scene.pool->Release(scene.pups[7]);  // not visible: nothing
  EXPECT_EQ(scene.pool->FreeCount(), 4);
  scene.pool->Release(pup);
  EXPECT_FALSE(pup->Spawned());
  EXPECT_FALSE(pup->GetGameObject().ActiveSelf());
  EXPECT_EQ(scene.pool->FreeCount(), 5);
}

// ---------------------------------------------------------------- failures

TEST(FamilyFailureTest, WithoutAPoolEveryCallSaysSoAndNothingHappens) {
  FamilyTestScene scene;
  scene.family->pool = nullptr;
  scene.family->BeginDay(2);
  scene.family->SetBedtime(true);
  scene.Step(0.5f);
  EXPECT_FALSE(scene.family->Ready());
  EXPECT_EQ(scene.family->TotalPups(), 0);
  EXPECT_EQ(scene.family->VisiblePups(), 0);
  size_t errors = 0;
  for (const auto& e : engine::Log::Entries())
    if (e.message == "FamilyRuntimeManager needs PupRuntimePool") ++errors;
  EXPECT_GE(errors, 3u);  // BeginDay, SetBedtime and the first-frame step each try again
}

TEST(FamilyFailureTest, RefreshBeforeReadyDoesNothing) {
  FamilyTestScene scene;
  int changes = 0;
  engine::Connection watch = scene.family->PupsChanged.Connect([&] { ++changes; });
  // Unlike BeginDay or SetFireWarmth, this call does not initialise the family; before start-up it
  // leaves everything as it is and raises no event.
  scene.family->RefreshSleepPlaces();
  EXPECT_FALSE(scene.family->Ready());
  EXPECT_EQ(changes, 0);
}

// ---------------------------------------------------------------- sleeping places

TEST(SleepPlacesTest, HouseSlotsThenTheFireRingThenTheGroundNearHome) {
  FamilyTestScene scene({.fireSlots = 6, .home = Vec3(-3, 0, 4)});
  // Sleep slots are numbered through in one sequence: 0 to 15 are house slots, 16 to 21 the six
  // fire places, and from 22 on pups lie on the ground. A fire index is the sleep slot less the
  // house slots, so slot 18 is fire place 2.
  HouseSlotsStandIn& houses = scene.AddHouses(16, true);  // two houses of eight
  houses.slots[5].hasPlace = false;
  scene.family->Initialize();
  EXPECT_EQ(scene.family->ShelterSlots(), 16);
  EXPECT_EQ(scene.family->SleepCapacity(), 22);

  EXPECT_EQ(scene.family->SleepPosition(3), houses.slots[3].position);
  EXPECT_EQ(scene.family->SleepPosition(16), scene.registry->fireSlots[0]->Position());
  EXPECT_EQ(scene.family->SleepPosition(21), scene.registry->fireSlots[5]->Position());
  // Ground places are checked against a radius around home rather than an exact point, and over
  // repeated calls. A house slot without a place falls back to the ground within the base radius
  // of 1.5.
  for (int i = 0; i < 20; ++i) {
    const Vec3 ground = scene.family->SleepPosition(22);  // 6 * 0.3 + 1.5 around home
    EXPECT_LE(std::hypot(ground.x + 3, ground.z - 4), 3.3f + 1e-4f);
    const Vec3 placeless = scene.family->SleepPosition(5);  // a house slot without a place
    EXPECT_LE(std::hypot(placeless.x + 3, placeless.z - 4), 1.5f + 1e-4f);
  }
  EXPECT_TRUE(scene.family->InShelter(15));
  EXPECT_FALSE(scene.family->InShelter(16));
  EXPECT_EQ(scene.family->FireIndex(18), 2);
  EXPECT_TRUE(scene.family->HasFireSlot(21));
  EXPECT_FALSE(scene.family->HasFireSlot(22));
}

TEST(SleepPlacesTest, SetHousesIgnoresNothingAndStrangers) {
  FamilyTestScene scene;
  scene.family->SetHouses(nullptr);
  // An object is accepted as houses only if it offers sleep slots; null and anything else leave
  // the family without shelter.
  scene.family->SetHouses(scene.mamaStandIn);  // no sleep slots on Mama
  EXPECT_EQ(scene.family->Houses(), nullptr);
  EXPECT_EQ(scene.family->ShelterSlots(), 0);
}

struct WarmthCase {
  bool bedtime;
  int sleepSlot;  // 0..3 house slots, 4..5 fire places, 6 and up the ground
  bool fireWarm;
  bool houseKeepsWarm;
  bool warm;
};

// By day the fire alone decides, whatever the slot. At bedtime the slot matters: a house slot is
// warm if the fire burns or the house keeps warm, a fire place only if the fire burns, and the
// ground never. So with a cold fire and a warm house, slot 2 is warm and slot 5 is cold, while
// slot 6 stays cold even with both warm.
TEST(SleepPlacesTest, WarmthTable) {
  const WarmthCase cases[] = {
      {false, 0, true, false, true},   {false, 0, false, true, false},
      {false, 9, true, false, true},   {false, 9, false, false, false},
      {true, 2, true, false, true},    {true, 2, false, true, true},
      {true, 2, false, false, false},  {true, 4, true, false, true},
      {true, 5, false, true, false},   {true, 6, true, true, false},
      {true, 6, false, true, false},
  };
  for (const WarmthCase& c : cases) {
    FamilyTestScene scene({.fireSlots = 2});
    scene.AddHouses(4, c.houseKeepsWarm);
    scene.family->Initialize();
    scene.family->SetFireWarmth(c.fireWarm);
    if (c.bedtime) scene.family->SetBedtime(true);
    PupRuntimeActor* pup = scene.pups[0];
    // Set after the start-up and bedtime calls, so the slot under test replaces the one the family
    // gave this pup.
    pup->SetSleepSlot(c.sleepSlot);
    EXPECT_EQ(scene.family->IsWarmFor(pup), c.warm)
        << "bedtime " << c.bedtime << ", slot " << c.sleepSlot << ", fire " << c.fireWarm
        << ", house warm " << c.houseKeepsWarm;
  }
  FamilyTestScene scene;
  EXPECT_FALSE(scene.family->IsWarmFor(nullptr));
}

TEST(SleepPlacesTest, AColdFireReachesEveryVisiblePup) {
  FamilyTestScene scene;
  scene.family->SetFireWarmth(false);  // the campfire's first report initialises the family
  // Without this check an empty active list would let both loops below pass without testing a
  // single pup.
  ASSERT_TRUE(scene.family->Ready());
  for (const auto& pup : scene.pool->Active()) EXPECT_FALSE(pup->Warm());
  scene.family->SetFireWarmth(true);
  for (const auto& pup : scene.pool->Active()) EXPECT_TRUE(pup->Warm());
}

// ---------------------------------------------------------------- bedtime

TEST(FamilyBedtimeTest, MamaAndThePupsGoToBedAndWakeUp) {
  FamilyTestScene scene({.fireSlots = 12});
  scene.Step(0.5f);
  scene.family->SetBedtime(true);
  scene.family->SetBedtime(true);  // once only
  EXPECT_EQ(scene.mamaStandIn->bedCalls, 1);
  for (const auto& pup : scene.pool->Active()) EXPECT_EQ(pup->State(), PupState::GoToSleepSlot);
  scene.Step(12.0f);
  for (const auto& pup : scene.pool->Active()) {
    EXPECT_EQ(pup->State(), PupState::Sleep);
    // There are no houses in this scene, so a sleep slot is also the index of a fire place.
    const Vec3 place = scene.registry->fireSlots[size_t(pup->SleepSlot())]->Position();
    EXPECT_LT(std::hypot(pup->GetTransform().Position().x - place.x,
                         pup->GetTransform().Position().z - place.z),
              0.6f);
    EXPECT_TRUE(pup->Warm());
  }
  scene.family->SetBedtime(false);
  EXPECT_EQ(scene.mamaStandIn->wakeCalls, 1);
  for (const auto& pup : scene.pool->Active()) EXPECT_EQ(pup->State(), PupState::FollowMama);
}

TEST(FamilyBedtimeTest, RefreshSendsPupsIntoNewHouseSlots) {
  FamilyTestScene scene;
  scene.family->Initialize();
  // With the fire cold, the warmth expected after the refresh can come only from the houses.
  scene.family->SetFireWarmth(false);
  scene.family->SetBedtime(true);
  for (const auto& pup : scene.pool->Active()) EXPECT_FALSE(pup->Warm());  // ground near home
  HouseSlotsStandIn& houses = scene.AddHouses(8, true);
  int changes = 0;
  engine::Connection watch = scene.family->PupsChanged.Connect([&] { ++changes; });
  // Adding houses during bedtime does not wait for the next evening: the refresh redirects pups
  // already on their way and updates their warmth, with one event for the whole family.
  scene.family->RefreshSleepPlaces();
  EXPECT_EQ(changes, 1);
  for (const auto& pup : scene.pool->Active()) {
    EXPECT_TRUE(pup->Warm());
    // House slots come first in the numbering, so the sleep slot indexes them directly.
    const Vec3 place = houses.slots[size_t(pup->SleepSlot())].position;
    EXPECT_NEAR(pup->Destination().x, place.x, 1e-3f);  // on the mesh, a little above y = 0
    EXPECT_NEAR(pup->Destination().z, place.z, 1e-3f);
  }
}

// ---------------------------------------------------------------- meals and healing

TEST(FamilyMealTest, CookedMealsUseAtLeastOneAsMultiplier) {
  // A multiplier below one is raised to one, so a cooked meal is never worth less than a plain
  // one. At 0.5 the meal still takes 0.75 off the hunger: 0.9 - 0.75 = 0.15. At 2.0 it would take
  // 1.5, and hunger stops at zero.
  for (const auto& [multiplier, expectedHunger] :
       std::vector<std::pair<float, float>>{{0.5f, 0.15f}, {2.0f, 0.0f}}) {
    FamilyTestScene scene;
    scene.family->Initialize();
    scene.foodConfig->cookedMealMultiplier = multiplier;
    PupRuntimeActor* pup = scene.pups[0];
    pup->RestoreNeeds(0.9f, 0.5f, 1.0f, false);
    scene.family->OnPupFed(pup, true);
    EXPECT_TRUE(pup->Fed());
    EXPECT_NEAR(pup->Hunger01(), expectedHunger, 1e-5f) << multiplier;
  }
}

TEST(FamilyMealTest, FedCountAndResetNeeds) {
  FamilyTestScene scene;
  scene.family->Initialize();
  EXPECT_FALSE(scene.family->AllFed());
  for (const auto& pup : scene.pool->Active()) scene.family->OnPupFed(pup.Get(), false);
  EXPECT_EQ(scene.family->FedCount(), 3);
  // All three visible pups have eaten. Resetting the needs takes the fed marks away again.
  EXPECT_TRUE(scene.family->AllFed());
  scene.family->ResetNeeds();
  EXPECT_EQ(scene.family->FedCount(), 0);
}

TEST(FamilyHealingTest, OnlyFedWarmPupsNearMamaHeal) {
  FamilyTestScene scene;
  scene.family->Initialize();
  scene.mama->SetPosition(Vec3(30, 0, 30));  // far from everyone: the pups stay where put
  scene.familyConfig->mamaHealPerSecond = 0.1f;
  PupRuntimeActor* near = scene.pups[0];
  PupRuntimeActor* hungry = scene.pups[1];
  PupRuntimeActor* far = scene.pups[2];
  for (PupRuntimeActor* p : {near, hungry, far}) {
    p->agent = nullptr;  // a pup without an agent stays where it is put
    p->RestoreNeeds(0.2f, 0.8f, 0.5f, p != hungry);
  }
  // The near pup stands 3 m from Mama, the hungry one 1 m and the far one 5 m. The hungry pup is
  // the closest, so only its missing meal can keep it from healing, and the far pup differs from
  // the near one by distance.
  near->GetTransform().SetPosition(Vec3(33, 0, 30));
  hungry->GetTransform().SetPosition(Vec3(29, 0, 30));
  far->GetTransform().SetPosition(Vec3(35, 0, 30));
  scene.Step(1.0f);
  // One second at 0.1 per second lifts health from 0.5 to 0.6; the wider tolerance leaves room for
  // the time being added up in frames.
  EXPECT_NEAR(near->Health01(), 0.6f, 0.01f);
  EXPECT_NEAR(hungry->Health01(), 0.5f, 1e-5f);
  EXPECT_NEAR(far->Health01(), 0.5f, 1e-5f);
}

// ---------------------------------------------------------------- formation

TEST(FormationTest, ASunflowerSpiralBehindMama) {
  FamilyTestScene scene;
  // Without wander noise a place depends on slot and Mama's pose alone, so exact positions can be
  // compared.
  scene.familyConfig->wanderNoise = 0;
  scene.family->Initialize();
  scene.mama->SetPosition(Vec3(4, 0, 2));
  scene.mama->SetRotation(engine::math::AngleAxis(90, engine::Vec3Up));  // facing +x
  const Vec3 first = scene.family->SlotPosition(0, 0, 0);
  EXPECT_NEAR(first.x, 4 - 1.4f, 1e-4f);  // straight behind her
  EXPECT_NEAR(first.z, 2, 1e-4f);
  const Vec3 second = scene.family->SlotPosition(1, 0, 0);
  // The golden angle in radians, by which a sunflower spiral turns from one place to the next. For
  // slot 1 at radius 0.7 the cosine is about -0.737 and the sine 0.675, so the place is near x =
  // 3.12, z = 1.53.
  const float angle = 2.3999631f;
  // back = -x, right (side) = -z for a Mama facing +x
  EXPECT_NEAR(second.x, 4 - (std::cos(angle) * 0.7f + 1.4f), 1e-4f);
  EXPECT_NEAR(second.z, 2 - std::sin(angle) * 0.7f, 1e-4f);
}

TEST(FormationTest, PupsWalkToTheirPlacesBehindMama) {
  FamilyTestScene scene;
  scene.mama->SetPosition(Vec3(5, 0, 5));
  scene.Step(10.0f);
  ASSERT_EQ(scene.family->VisiblePups(), 3);
  for (const auto& pup : scene.pool->Active()) {
    // Wander noise is left on here, so the target is worked out with the pup's own seed and the
    // current time; a place computed with other values could differ.
    const Vec3 place = scene.family->SlotPosition(pup->Slot(), pup->Seed(), engine::Time::Now());
    const Vec3 at = pup->GetTransform().Position();
    EXPECT_LT(std::hypot(at.x - place.x, at.z - place.z), 1.3f + 0.6f) << pup->Name();
  }
}

}  // namespace
}  // namespace familytest
