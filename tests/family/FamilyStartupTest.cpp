#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "family/FamilyRuntimeManager.h"
#include "family/PupRuntimeActor.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/math/Random.h"
#include "tests/family/FamilyTestScene.h"
#include "tests/platform/engine/TestData.h"
#include "tests/support/ReturningPlayer.h"

namespace familytest {

// The campfire as the family sees it at start-up: it reports a cold fire from its creation step.
class ColdCampfireStandIn final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    // The key has to match the "family" field in the scene JSON that SetUp writes, because that is
    // how the reference gets filled.
    v("family", family);
  }
  engine::Ref<FamilyRuntimeManager> family;

 protected:
  void Awake() override {
    // Sent during Awake, when the manager may not have started yet. The tests expect the fire to
    // read cold in either order, so an early report has to survive the manager's start-up.
    if (family) family->SetFireWarmth(false);
  }
};

// The house manager at start-up: registers itself from its creation step with one warm house.
class HouseManagerStandIn final : public engine::Component, public IHouseSleepSlots {
 public:
  template <class V>
  void Fields(V& v) {
    v("family", family);
  }
  engine::Ref<FamilyRuntimeManager> family;
  int SleepCapacity() const override { return 2; }
  bool TryGetSleepSlot(int index, Vec3& position) const override {
    // The position is written even for an index out of range, so only the return value tells
    // whether the slot exists. With the house at (-6, 0, 2), slot 1 lies at (-5.6, 0, 2).
    position = GetTransform().Position() + Vec3(0.4f * float(index), 0, 0);
    return index >= 0 && index < 2;
  }
  bool SlotKeepsWarm(int index) const override { return index >= 0 && index < 2; }

 protected:
  void Awake() override {
    // The manager keeps working with this object through the interface after Awake, asking for
    // slots when bedtime comes.
    if (family) family->SetHouses(this);
  }
};

}  // namespace familytest

ENGINE_REGISTER_COMPONENT(familytest::ColdCampfireStandIn);
ENGINE_REGISTER_COMPONENT(familytest::HouseManagerStandIn);

namespace familytest {
namespace {

const std::string kRepoData = BRINDLEWICK_DATA_DIR;

// Returns an empty string when the file can't be opened. For the scene part that makes the JSON
// parser throw in SetUp; the other files are copied as they come.
std::string ReadRepoFile(const std::string& relative) {
  std::ifstream in(kRepoData + "/" + relative);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// What start-up leaves of the family, to compare runs.
struct FamilyState {
  bool ready = false;
  int64_t total = 0;
  // These vectors and the warmth flags run in parallel: entry i of each belongs to the i-th active
  // pup. The order of the active list is therefore part of the comparison.
  std::vector<int> poolIndices, slots;
  std::vector<bool> warm;
  bool fireWarm = true;
  int shelterSlots = 0;
  int sleepCapacity = 0;
  // The defaulted comparison covers every field, so a field added here is compared between seeds
  // without further work, provided Capture fills it.
  bool operator==(const FamilyState&) const = default;
};

// Without a family it returns the defaults, where ready is false, so the caller fails on an
// expectation and not on a null pointer.
FamilyState Capture(engine::World& world) {
  FamilyState s;
  auto* family = world.FindFirstObjectByType<FamilyRuntimeManager>();
  if (!family) return s;
  s.ready = family->Ready();
  s.total = family->TotalPups();
  s.fireWarm = family->FireWarm();
  s.shelterSlots = family->ShelterSlots();
  s.sleepCapacity = family->SleepCapacity();
  if (const PupRuntimePool* pool = family->Pool())
    for (const auto& pup : pool->Active()) {
      s.poolIndices.push_back(pup->PoolIndex());
      s.slots.push_back(pup->Slot());
      s.warm.push_back(pup->Warm());
    }
  return s;
}

// The gameplay scene's family part on a small world of its own: the real pup prefab, the real
// tuning records, plus a campfire and a house manager that report from their creation steps.
class FamilyStartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data.Write("prefabs/Pup.json", ReadRepoFile("prefabs/Pup.json"));
    // The pup's body: its rig, its voice's mixer group and the family's head icons.
    data.Write("prefabs/PupRig.json", ReadRepoFile("prefabs/PupRig.json"));
    for (const char* file : {"GameMixer.json", "icons/food.png", "icons/cold.png",
                             "icons/sleep.png", "icons/happy.png", "icons/angry.png"})
      data.Write(std::string("assets/") + file, ReadRepoFile(std::string("assets/") + file));
    for (const char* record : {"GameConfig", "FamilyConfig", "FoodConfig", "EconomyConfig",
                               "PupConfig", "events/FamilyChanged"})
      data.Write(std::string("assets/") + record + ".json",
                 ReadRepoFile(std::string("assets/") + record + ".json"));
    // The bank is removed by position just below, so the first component of the part's first
    // object has to remain the one that carries the sounds field.
    nlohmann::json part = nlohmann::json::parse(ReadRepoFile("scenes/RealGame/40-family.json"));
    // Start-up is about order, not sound: the bank stays with the real data.
    part["objects"][0]["components"][0]["fields"].erase("sounds");
    // The paths "/Family#FamilyRuntimeManager" name an object that isn't in this text. It comes
    // from the real part, whose objects are added to the same list afterwards.
    nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
      {"name": "World", "children": [
        {"name": "Ground", "position": [0, -0.5, 0], "components": [
          {"type": "BoxCollider", "fields": {"size": [60, 1, 60]}}, {"type": "NavMeshSource"}]},
        {"name": "Home", "position": [1, 0, -1]},
        {"name": "CampfireSpot", "position": [0, 0, 4], "components": [
          {"type": "ColdCampfireStandIn", "fields": {"family": "/Family#FamilyRuntimeManager"}}]},
        {"name": "Houses", "position": [-6, 0, 2], "components": [
          {"type": "HouseManagerStandIn", "fields": {"family": "/Family#FamilyRuntimeManager"}}]}
      ]},
      {"name": "Mama", "position": [2, 0, -2]}]})");
    for (auto& o : part["objects"]) scene["objects"].push_back(o);
    data.Write("scenes/FamilyStartup.json", scene.dump());
  }

  enginetest::TempData data;
};

TEST_F(FamilyStartupTest, AnyComponentOrderGivesTheSameFamily) {
  FamilyState first;
  // Seed 1 has to stay first in this list: the other seeds are compared with the state it stores,
  // and a seed ahead of it would meet an empty FamilyState.
  for (uint32_t seed : {1u, 2u, 3u, 7u, 42u, 1234u}) {
    engine::Random::Seed(seed);
    engine::World world({.orderSeed = seed});
    ASSERT_TRUE(world.LoadScene("FamilyStartup")) << world.LastSceneError();
    for (int i = 0; i < 5; ++i) world.StepWith(kDt, kDt);
    const FamilyState state = Capture(world);
    EXPECT_TRUE(state.ready) << seed;
    EXPECT_EQ(state.total, 3) << seed;
    EXPECT_EQ(state.poolIndices, (std::vector<int>{0, 1, 2})) << seed;
    EXPECT_EQ(state.slots, (std::vector<int>{0, 1, 2})) << seed;
    EXPECT_FALSE(state.fireWarm) << seed;  // the campfire's first report reached everyone
    EXPECT_EQ(state.warm, (std::vector<bool>{false, false, false})) << seed;
    EXPECT_EQ(state.shelterSlots, 2) << seed;
    EXPECT_EQ(state.sleepCapacity, 14) << seed;  // two house slots and the ring of 12
    if (seed == 1u) first = state;
    else EXPECT_EQ(state, first) << seed;
  }
}

TEST_F(FamilyStartupTest, PoolEntriesWaitInactiveUntilTheFamilyNeedsThem) {
  engine::World world({.orderSeed = 5u});
  ASSERT_TRUE(world.LoadScene("FamilyStartup")) << world.LastSceneError();
  world.StepWith(kDt, kDt);
  auto* family = world.FindFirstObjectByType<FamilyRuntimeManager>();
  ASSERT_NE(family, nullptr);
  // The argument true takes inactive objects in as well; 61 of the 64 pups are still waiting
  // inactive at this point.
  const std::vector<PupRuntimeActor*> pups = world.FindObjectsByType<PupRuntimeActor>(true);
  EXPECT_EQ(pups.size(), 64u);
  int activeObjects = 0;
  for (const PupRuntimeActor* p : pups) activeObjects += p->GetGameObject().ActiveSelf();
  EXPECT_EQ(activeObjects, 3);
  // Day 2 doubles the three starting pups to six, so the pool has to bring three more entries into
  // play.
  family->BeginDay(2);
  EXPECT_EQ(family->VisiblePups(), 6);
  family->SetBedtime(true);
  // 600 frames, ten seconds of game time, for the pups to reach their places and fall asleep.
  for (int i = 0; i < 60 * 10; ++i) world.StepWith(kDt, kDt);
  for (const auto& pup : family->Pool()->Active()) {
    EXPECT_EQ(pup->State(), PupState::Sleep) << pup->Name();
    // Slots 0 and 1 are the house's; the rest sleep around the fire.
    if (pup->SleepSlot() >= 2) {
      const Vec3 at = pup->GetTransform().Position();
      // The ring is centred on the campfire spot at (0, 0, 4), hence the 4 taken from z. A pup
      // passes between 1.6 and 2.8 m from the centre.
      EXPECT_NEAR(std::hypot(at.x, at.z - 4), 2.2f, 0.6f) << pup->Name();
    }
  }
}

}  // namespace
}  // namespace familytest

namespace familytest {
namespace {

// The gameplay scene as shipped: its family part on the real world.
TEST(GameplaySceneFamilyTest, ThreePupsFollowANewDayDoublesThemAndBedtimeTakesThemToTheRing) {
  // Cleared before the load, so that the check for errors at the end sees only what this run
  // logged.
  engine::Log::Clear();
  engine::World world({.orderSeed = 9u});
  // Has to come before the load, so that the scene already finds the tutorial done when it starts.
  bwtest::StoreTutorialDone();
  ASSERT_TRUE(world.LoadScene("RealGame")) << world.LastSceneError();
  for (int i = 0; i < 5 * 60; ++i) world.StepWith(kDt, kDt);
  auto* family = world.FindFirstObjectByType<FamilyRuntimeManager>();
  ASSERT_NE(family, nullptr);
  EXPECT_TRUE(family->Ready());
  EXPECT_EQ(family->TotalPups(), 3);
  // Taking the shelter slots away leaves the fire ring alone, so the check holds however many
  // houses the scene has.
  EXPECT_EQ(family->SleepCapacity() - family->ShelterSlots(), 12);
  ASSERT_NE(family->Mama(), nullptr);
  for (const auto& pup : family->Pool()->Active()) {
    EXPECT_EQ(pup->State(), PupState::FollowMama) << pup->Name();
    EXPECT_GT(pup->Hunger01(), 0.35f) << pup->Name();  // the needs tick
    // A follow place depends on the time as well as on slot and seed, so it is asked for at the
    // current moment.
    const Vec3 place = family->SlotPosition(pup->Slot(), pup->Seed(), engine::Time::Now());
    const Vec3 at = pup->GetTransform().Position();
    EXPECT_LT(std::hypot(at.x - place.x, at.z - place.z), 4.0f) << pup->Name();  // she walks on
  }

  // As a scripted run does it: the operations by name.
  ASSERT_TRUE(engine::TypeRegistry::Call(*family, "BeginNextDay"));
  EXPECT_EQ(family->TotalPups(), 6);
  EXPECT_EQ(family->VisiblePups(), 6);
  ASSERT_TRUE(engine::TypeRegistry::Call(*family, "StartBedtime"));
  for (int i = 0; i < 15 * 60; ++i) world.StepWith(kDt, kDt);
  const SleepSlotRegistry* ring = world.FindFirstObjectByType<SleepSlotRegistry>();
  ASSERT_NE(ring, nullptr);
  for (const auto& pup : family->Pool()->Active()) {
    EXPECT_EQ(pup->State(), PupState::Sleep) << pup->Name();
    // Turns the overall sleep slot into an index within the fire ring. It must not be negative
    // before it is cast to size_t and used on fireSlots below.
    const int place = family->FireIndex(pup->SleepSlot());
    ASSERT_GE(place, 0);
    const Vec3 bed = ring->fireSlots[size_t(place)]->Position();
    const Vec3 at = pup->GetTransform().Position();
    EXPECT_LT(std::hypot(at.x - bed.x, at.z - bed.z), 0.6f) << pup->Name();
  }
  for (const auto& e : engine::Log::Entries())
    EXPECT_NE(e.level, engine::LogLevel::Error) << e.message << " (" << e.context << ")";
}

}  // namespace
}  // namespace familytest
