// The house manager outside build mode: the shop gate, buying (free offer, rewarded, coins),
// storing, the family's sleep slots, and the house record: what is written in which order, what
// a second run finds, what it does with records it cannot use.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "economy/HouseSaveData.h"
#include "tests/economy/HouseTestScene.h"

namespace {

using namespace housetest;
using engine::PlayerPrefs;

// Reads the raw text again on each call, so a test can compare what is saved before and after a
// step.
std::string Record() {
  return PlayerPrefs::GetString(HouseManager::SaveKey);
}

// Two scenes built one after the other in a test stand for two runs of the game: the world is new,
// and the saved records carry over.
class HouseManagerTest : public ::testing::Test {
 protected:
  // The scene does not clear the records itself, so they are wiped once per test here. Wiping them
  // in the scene would break the tests that start a second run.
  HouseManagerTest() { PlayerPrefs::DeleteAll(); }
};

TEST_F(HouseManagerTest, TheShopGateGivesTheFirstOfItsFourMessages) {
  // The missing config is answered first: the pup in the hands, set below, does not change the
  // message.
  HouseTestScene noConfig({.withConfig = false});
  noConfig.Start();
  EXPECT_TRUE(engine::Log::Contains(HouseManager::kNoConfigWarning));
  noConfig.hands->carrying = true;
  EXPECT_STREQ(noConfig.manager->ShopBlockedReason(), "Houses are not set up.");

  HouseTestScene s;
  s.Start();
  EXPECT_EQ(s.manager->ShopBlockedReason(), nullptr);
  s.SetBurning(true);
  EXPECT_STREQ(s.manager->ShopBlockedReason(), "Burn your wood first.");
  s.hands->carrying = true;
  EXPECT_STREQ(s.manager->ShopBlockedReason(), "Put the pup down first.") << "even with wood";
  s.hands->carrying = false;
  s.SetBurning(false);
  EXPECT_EQ(s.manager->ShopBlockedReason(), nullptr) << "carried meat does not block the shop";
  std::string message;
  // The buy leaves a ghost out, and that outranks the carried pup. Together with the checks above,
  // a pup comes before burning wood, and both an open placement and a missing config come before
  // the pup.
  ASSERT_TRUE(s.manager->TryBuy(s.hut, message, false));
  s.hands->carrying = true;
  EXPECT_STREQ(s.manager->ShopBlockedReason(), "Finish placing your house first.");
}

TEST_F(HouseManagerTest, BuyingWithTheFreeOfferARewardOrCoins) {
  // With no coins at the start, a buy that succeeds before the wallet is filled cannot have been
  // paid for.
  HouseTestScene s({.coins = 0});
  s.Start();
  std::vector<std::string> events;
  auto changed = s.manager->Changed.Connect([&] { events.push_back("Changed"); });
  auto bought = s.manager->HouseBought.Connect([&](HouseInstance*) { events.push_back("Bought"); });
  auto placing = s.manager->PlacementChanged.Connect(
      [&](bool p) { events.push_back(p ? "Placing" : "Done"); });
  std::string message;

  s.manager->SetFreeOffer("Hut");
  EXPECT_TRUE(s.manager->IsFree(s.hut));
  EXPECT_FALSE(s.manager->IsFree(s.cabin));
  // Drops whatever setting the offer raised, so the list compared below holds just the buy's own
  // signals in their order.
  events.clear();
  ASSERT_TRUE(s.manager->TryBuy(s.hut, message, false)) << message;
  EXPECT_EQ(events, (std::vector<std::string>{"Changed", "Bought", "Placing"}));
  EXPECT_TRUE(s.manager->FreeOfferId().empty()) << "the offer ends with the buy";
  EXPECT_EQ(s.wallet->Coins(), 0);
  HouseInstance* first = s.manager->Ghost();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->State(), HouseState::Ghost);
  EXPECT_EQ(first->PoolIndex(), 0);

  // While it is a ghost: refused, silently, and nothing is spent.
  EXPECT_FALSE(s.manager->TryBuy(s.hut, message, true));
  EXPECT_EQ(message, "Finish placing your house first.");
  // Cancelling a new house does not undo the buy: the house goes to Stored, not back to Free.
  s.manager->CancelPlacement();
  EXPECT_EQ(first->State(), HouseState::Stored);

  // The offer is used up and the wallet holds 0, so the ordinary price of 50 applies again.
  EXPECT_FALSE(s.manager->TryBuy(s.hut, message, false));
  EXPECT_EQ(message, "Not enough coins") << "the next Hut costs its price";
  ASSERT_TRUE(s.manager->TryBuy(s.hut, message, true)) << "a rewarded house costs nothing";
  EXPECT_TRUE(message.empty());
  // House 0 is stored, and a buy takes a free house from the pool, never a stored one, so this is
  // index 1.
  EXPECT_EQ(s.manager->Ghost()->PoolIndex(), 1);
  s.manager->CancelPlacement();

  // 60 coins less the price of 50 leave the 10 checked below.
  s.wallet->Add(60);
  ASSERT_TRUE(s.manager->TryBuy(s.hut, message, false));
  EXPECT_EQ(s.wallet->Coins(), 10);
  s.manager->CancelPlacement();

  // The pool's three Huts are all stored by now, so even a reward finds no free one. A null type
  // gets the same answer, and a null type counts as zero houses.
  EXPECT_FALSE(s.manager->TryBuy(s.hut, message, true));
  EXPECT_EQ(message, "Sold out");
  EXPECT_FALSE(s.manager->TryBuy(nullptr, message, true));
  EXPECT_EQ(message, "Sold out");
  EXPECT_EQ(s.manager->CountOf(s.hut, HouseState::Stored), 3);
  EXPECT_EQ(s.manager->CountOf(s.hut, HouseState::Free), 0);
  EXPECT_EQ(s.manager->CountOf(nullptr, HouseState::Free), 0);
}

TEST_F(HouseManagerTest, SlotCapacityIsTheTypesClampedToTheModelsPoints) {
  // The capacity is the smaller of the type's 8 and the number of slot points: 5 points give 5, 10
  // points still give 8, and none give 0.
  for (const auto& [points, capacity] : {std::pair{5, 5}, {8, 8}, {10, 8}, {0, 0}}) {
    HouseTestScene s({.hutSlotPoints = points});
    EXPECT_EQ(s.hutPool->Get(0)->Capacity(), capacity) << points << " points";
  }
  HouseTestScene s;
  // A negative capacity in the data is raised to 0, so sums over houses cannot go down because of
  // it.
  s.hut->capacity = -2;
  EXPECT_EQ(s.hutPool->Get(0)->Capacity(), 0);
  // The walls' box is 3 x 2.6 x 3 m, so half of its x and z sides is 1.5 each; the height plays no
  // part.
  EXPECT_EQ(s.hutPool->Get(0)->HalfExtents(), engine::Vec2(1.5f, 1.5f)) << "measured from the box";
}

// Places the next free Hut at `at`, facing +z.
HouseInstance* BuildHut(HouseTestScene& s, const Vec3& at) {
  // Buys as a reward, so tests can build without counting coins. Returns null when the buy is
  // refused, for example once the stock of three is used up.
  std::string message;
  if (!s.manager->TryBuy(s.hut, message, true)) return nullptr;
  HouseInstance* house = s.manager->Ghost();
  // The ghost stands half its size plus the ahead distance in front of the player.
  s.player->SetPosition(at - Vec3(0, 0, 1.5f + s.config->ghostAheadDistance));
  s.Look(0);
  // 120 frames of 1/60 s are two seconds, which lets the ghost follow the player to the new spot
  // before it is confirmed.
  s.Step(120);
  // A refused spot also gives null, but the ghost is still out then, so callers can print
  // InvalidReason to see why.
  if (!s.manager->ConfirmPlacement()) return nullptr;
  return house;
}

TEST_F(HouseManagerTest, SleepSlotsAreNumberedHouseByHouseAndRenumberedAfterAStore) {
  HouseTestScene s;
  s.Start();
  // The building order sets the numbers: the first house holds slots 0-7 and the second 8-15.
  HouseInstance* a = BuildHut(s, Vec3(8, 0, 8));
  HouseInstance* b = BuildHut(s, Vec3(-8, 0, 8));
  ASSERT_TRUE(a && b) << s.manager->InvalidReason();
  ASSERT_EQ(s.manager->SleepCapacity(), 16);
  Vec3 p;
  ASSERT_TRUE(s.manager->TryGetSleepSlot(0, p));
  EXPECT_EQ(p, s.hutPool->Get(a->PoolIndex())
                   ->GetTransform()
                   .FindChild("SleepSlots")
                   ->GetChild(0)
                   ->Position());
  // Slot 8 is past the first house's eight, so it is point 8 - 8 = 0 of the second.
  ASSERT_TRUE(s.manager->TryGetSleepSlot(8, p));
  const Vec3 bFirst = b->GetTransform().FindChild("SleepSlots")->GetChild(0)->Position();
  EXPECT_EQ(p, bFirst);
  EXPECT_TRUE(s.manager->SlotKeepsWarm(15));
  EXPECT_FALSE(s.manager->SlotKeepsWarm(16));
  EXPECT_FALSE(s.manager->SlotKeepsWarm(-1));
  // One past the last slot fails and also clears the output, which held the second house's point
  // until now.
  EXPECT_FALSE(s.manager->TryGetSleepSlot(16, p));
  EXPECT_EQ(p, Vec3(0.0f));
  // The flag is read from the shared type at each call, so the change reaches houses that are
  // already placed.
  s.hut->keepsPupsWarm = false;
  EXPECT_FALSE(s.manager->SlotKeepsWarm(0));

  // Storing the first house closes the gap in the numbers: what was slot 8 becomes slot 0. A slot
  // number is therefore good only until the set of placed houses changes.
  ASSERT_TRUE(s.manager->StoreHouse(a));
  EXPECT_EQ(a->State(), HouseState::Stored);
  EXPECT_FALSE(a->GetGameObject().ActiveSelf());
  EXPECT_EQ(s.manager->SleepCapacity(), 8);
  ASSERT_TRUE(s.manager->TryGetSleepSlot(0, p));
  EXPECT_EQ(p, bFirst) << "the second house's slots are now 0-7";
  EXPECT_FALSE(s.manager->StoreHouse(a)) << "only placed houses are stored";
}

TEST_F(HouseManagerTest, TheRecordWritesPlacedHousesFirstThenStoredOnesAndAMoveWhereItStood) {
  HouseTestScene s;
  s.Start();
  HouseInstance* a = BuildHut(s, Vec3(8, 0, 8));
  ASSERT_NE(a, nullptr) << s.manager->InvalidReason();
  std::string message;
  ASSERT_TRUE(s.manager->TryBuy(s.hut, message, true));  // a new ghost: written as stored

  HouseReadResult read = HouseSaveData::FromJson(Record());
  ASSERT_EQ(read.entries.size(), 2u);
  // In the record 3 stands for a placed house and 1 for a stored one.
  EXPECT_EQ(read.entries[0]->state, 3);
  EXPECT_EQ(read.entries[0]->id, "Hut");
  EXPECT_NEAR(read.entries[0]->x, 8, 1e-4f);
  EXPECT_NEAR(read.entries[0]->z, 8, 1e-4f);
  // The ghost has no spot of its own yet. Written as stored, the purchase survives a quit at this
  // moment.
  EXPECT_EQ(read.entries[1]->state, 1);
  EXPECT_EQ(read.entries[1]->index, 1);
  s.manager->CancelPlacement();

  // A move: the ghost's own spot is not saved, its old one is.
  const Vec3 before = a->GetTransform().Position();
  ASSERT_TRUE(s.manager->MoveHouse(a));
  // Takes the ghost far from the old spot, so a record made from the ghost's own position would
  // fail the checks below.
  s.player->SetPosition(Vec3(-10, 0, -10));
  s.Step(30);
  s.manager->OnApplicationQuit();
  read = HouseSaveData::FromJson(Record());
  ASSERT_EQ(read.entries.size(), 2u);
  // No house is placed now: the pool's walk writes the moving one (index 0) where it stood.
  EXPECT_EQ(read.entries[0]->index, 0);
  // The house is in the player's hands, yet it is still written as placed, so a quit during a move
  // does not cost the player its spot.
  EXPECT_EQ(read.entries[0]->state, 3);
  EXPECT_NEAR(read.entries[0]->x, before.x, 1e-4f);
  EXPECT_NEAR(read.entries[0]->z, before.z, 1e-4f);
  EXPECT_EQ(read.entries[1]->state, 1);
  // Compares the start of the text itself, since the parsed entries would not show a change in the
  // order of the keys.
  EXPECT_EQ(Record().find("{\"version\":1,\"houses\":[{\"id\":\"Hut\",\"index\":0,\"state\":3,"),
            0u)
      << Record();
}

TEST_F(HouseManagerTest, ASecondRunFindsBoughtPlacedAndMovedHousesAsTheyWere) {
  // Declared outside both blocks because the first world, with its houses, is destroyed at the end
  // of its block.
  Vec3 placedAt, movedFrom;
  float yaw = 0;
  {
    HouseTestScene s;
    s.Start();
    HouseInstance* a = BuildHut(s, Vec3(8, 0, 8));
    HouseInstance* b = BuildHut(s, Vec3(-8, 0, 8));
    ASSERT_TRUE(a && b);
    placedAt = a->GetTransform().Position();
    yaw = a->Yaw();
    movedFrom = b->GetTransform().Position();
    // A cancelled move puts the house back as placed, which is what lets the next line move it
    // again.
    ASSERT_TRUE(s.manager->MoveHouse(b));
    s.manager->CancelPlacement();
    ASSERT_TRUE(s.manager->MoveHouse(b));  // quit during the move
    s.player->SetPosition(Vec3(0, 0, -20));
    s.Step(30);
    s.manager->OnApplicationQuit();
  }
  {
    HouseTestScene s;
    s.Start();
    ASSERT_EQ(s.manager->PlacedHouses().size(), 2u);
    // The order holds across the runs: the first house was written as placed, and the moving one
    // after it by the pool's walk.
    HouseInstance* a = s.manager->PlacedHouses()[0].Get();
    HouseInstance* b = s.manager->PlacedHouses()[1].Get();
    EXPECT_EQ(a->State(), HouseState::Placed);
    EXPECT_TRUE(a->GetGameObject().ActiveSelf());
    EXPECT_NEAR(glm::distance(a->GetTransform().Position(), placedAt), 0, 1e-4f);
    EXPECT_NEAR(a->Yaw(), yaw, 1e-3f);
    EXPECT_NEAR(glm::distance(b->GetTransform().Position(), movedFrom), 0, 1e-4f);
    EXPECT_EQ(s.manager->SleepCapacity(), 16);
  }
}

TEST_F(HouseManagerTest, BoughtThenQuitBeforePlacingComesBackStoredForTheShopToPlace) {
  {
    HouseTestScene s;
    s.Start();
    std::string message;
    ASSERT_TRUE(s.manager->TryBuy(s.hut, message, false));
    EXPECT_EQ(s.wallet->Coins(), 50);
    // No quit handler: the buy itself wrote the record.
  }
  // The new scene's config again offers 100 starting coins, but the 50 left after the buy are what
  // the wallet shows, so its count is restored as well.
  HouseTestScene s;
  s.Start();
  EXPECT_EQ(s.manager->CountOf(s.hut, HouseState::Stored), 1);
  EXPECT_EQ(s.wallet->Coins(), 50);
  EXPECT_FALSE(s.hutPool->Get(0)->GetGameObject().ActiveSelf());
  // The stored house itself comes out as the ghost; no new one is taken from the pool.
  EXPECT_TRUE(s.manager->PlaceStored(s.hut));
  EXPECT_EQ(s.manager->Ghost(), s.hutPool->Get(0));
}

TEST_F(HouseManagerTest, EntriesThatCannotStandAreStoredOrSkipped) {
  const std::string record = R"({"version":1,"houses":[
    {"id":"Hut","index":0,"state":2,"x":5,"y":0,"z":5,"yaw":0},
    {"id":"Hut","index":1,"state":3,"x":null,"y":0,"z":5,"yaw":0},
    {"id":"Hut","index":2,"state":3,"x":5,"y":0,"z":5,"yaw":1e300},
    {"id":"Hut","index":2,"state":3,"x":9,"y":0,"z":9,"yaw":0},
    {"id":"Cabin","index":0,"state":3,"x":-9,"y":0,"z":9,"yaw":90},
    {"id":"Cabin","index":0,"state":3,"x":1,"y":0,"z":1,"yaw":0},
    {"id":"Lodge","index":0,"state":3,"x":1,"y":0,"z":1,"yaw":0},
    {"id":"Hut","index":7,"state":3,"x":1,"y":0,"z":1,"yaw":0},
    null]})";
  // Must be in place before Start, because the manager loads on its first frame.
  PlayerPrefs::SetString(HouseManager::SaveKey, record);
  HouseTestScene s;
  s.Start();
  EXPECT_EQ(s.hutPool->Get(0)->State(), HouseState::Stored) << "state 2 restores as stored";
  EXPECT_EQ(s.hutPool->Get(1)->State(), HouseState::Stored) << "a NaN coordinate";
  // 1e300 is far above the largest float, about 3.4e38. The later entry for index 2 has a good
  // spot but is ignored, since the first entry has already settled that house.
  EXPECT_EQ(s.hutPool->Get(2)->State(), HouseState::Stored) << "a yaw beyond any float";
  HouseInstance* cabin = s.cabinPool->Get(0);
  EXPECT_EQ(cabin->State(), HouseState::Placed);
  EXPECT_NEAR(cabin->GetTransform().Position().x, -9, 1e-4f) << "the first entry of one house wins";
  EXPECT_NEAR(cabin->Yaw(), 90, 1e-3f);
  // Only the Cabin stands. The unknown id Lodge, index 7 in a pool of three, and the null entry
  // add nothing.
  ASSERT_EQ(s.manager->PlacedHouses().size(), 1u);
  EXPECT_EQ(engine::Log::Entries().size(), 0u) << "skipped entries say nothing";
}

TEST_F(HouseManagerTest, ARecordThisRunCannotUseIsKeptAsideBeforeTheNextSave) {
  const struct {
    const char* record;
    bool warns;
    bool withConfig;
  } cases[] = {
      {"{not json", true, true},
      {R"({"version":2,"houses":[{"id":"Hut","index":0,"state":3}]})", false, true},
      {R"({"version":1,"houses":[{"id":"Hut","index":0,"state":3,"x":1,"y":0,"z":9}]})", false,
       false},
  };
  for (const auto& c : cases) {
    // Each case needs empty records, or the text set aside by the case before could pass for this
    // one's.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetString(HouseManager::SaveKey, c.record);
    HouseTestScene s({.withConfig = c.withConfig});
    s.Start();
    EXPECT_EQ(s.manager->PlacedHouses().size(), 0u) << c.record;
    // Only text that cannot be parsed is warned about. A record of another version and a scene
    // without a config are passed over quietly.
    EXPECT_EQ(engine::Log::Contains(std::string(HouseManager::kUnreadableSaveWarning) +
                                    HouseSaveData::FromJson(c.record).failure),
              c.warns)
        << c.record;
    EXPECT_EQ(Record(), c.record) << "nothing is written until a change";
    // The first save moves the old text to the second key and then puts an empty record in its
    // place, so the houses in it are not lost.
    s.manager->Save();
    EXPECT_EQ(PlayerPrefs::GetString(HouseManager::RejectedSaveKey), c.record);
    EXPECT_EQ(Record(), R"({"version":1,"houses":[]})");
  }
}

TEST_F(HouseManagerTest, ACrashBetweenSavesLeavesTheLastWholeRecord) {
  // The process id in the name keeps test runs at the same time from sharing a file.
  const auto file = std::filesystem::temp_directory_path() /
                    ("bw-houses-crash-" + std::to_string(::getpid()) + ".sqlite");
  std::filesystem::remove(file);
  ASSERT_TRUE(PlayerPrefs::Open(file));
  std::string saved;
  {
    HouseTestScene s;
    s.Start();
    ASSERT_NE(BuildHut(s, Vec3(8, 0, 8)), nullptr);
    saved = Record();
    s.manager->MoveHouse(s.manager->PlacedHouses()[0].Get());
    // Overwrites the good record in memory only; the crash on the next line must drop it and leave
    // the text copied into saved.
    PlayerPrefs::SetString(HouseManager::SaveKey, "half a rec");  // never flushed
    PlayerPrefs::SimulateCrashForTests();
  }
  ASSERT_TRUE(PlayerPrefs::Open(file));
  EXPECT_EQ(Record(), saved);
  HouseTestScene s;
  s.Start();
  EXPECT_EQ(s.manager->PlacedHouses().size(), 1u);
  // Closed before the file is removed, so it is not deleted under an open database.
  PlayerPrefs::Close();
  std::filesystem::remove(file);
}

TEST_F(HouseManagerTest, AHouseInFrontOfTheCameraIsAimedOnlyWhilePlaced) {
  HouseTestScene s;
  s.Start();
  HouseInstance* a = BuildHut(s, Vec3(0, 0, 10));
  ASSERT_NE(a, nullptr);
  std::vector<HouseInstance*> aimed;
  // Connected after the house is built, so the list starts with the aim that the steps below bring
  // about.
  auto link = s.manager->AimedHouseChanged.Connect([&](HouseInstance* h) { aimed.push_back(h); });
  s.player->SetPosition(Vec3(0, 0, 5));  // 3.5 m from the wall
  s.Look(0);
  s.Step(10);
  EXPECT_EQ(s.manager->AimedHouse(), a);
  // The near wall is at z = 8.5, now 18.5 m away.
  s.player->SetPosition(Vec3(0, 0, -10));  // out of reach
  s.Step(10);
  EXPECT_EQ(s.manager->AimedHouse(), nullptr);
  // Twenty frames of looking give two signals: one when the house comes into aim and one with null
  // when it is lost.
  EXPECT_EQ(aimed, (std::vector<HouseInstance*>{a, nullptr})) << "raised only on a change";
}

}  // namespace
