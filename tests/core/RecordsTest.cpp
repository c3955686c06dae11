// Every record's fields, their order and their code defaults, and the records the game ships.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "platform/engine/Asset.h"
#include "platform/engine/Json.h"

namespace {

using Json = nlohmann::ordered_json;  // compares objects key by key, in order

// Fields come out in the order in which VisitFields visits them. That is what lets the ordered
// comparison notice a field in the wrong place.
std::string WriteRecord(const engine::Asset& record) {
  auto& r = const_cast<engine::Asset&>(record);  // the writer only reads the fields
  return engine::WriteFieldsToJson([&](engine::FieldVisitor& v) { r.VisitFields(v); });
}

// A fresh record of every type, written out, against the field list of its design: a field left
// out of Fields, a field out of order or a mistyped default shows up here.
TEST(Records, FreshRecordsHoldEveryFieldInOrderWithItsCodeDefault) {
  // The type is the name under which the record is registered. The expected text may hold @LOOK@
  // where a whole lighting look belongs, so it is not valid JSON until that has been replaced.
  struct Case {
    const char* type;
    const char* expected;
  };
  // Both sides are parsed before they are compared, so line breaks and indentation here do not
  // matter, and 1 equals 1.0. Fractions are parsed as doubles, though: a float 0.2 written out as
  // 0.200000003 would not match.
  const Case cases[] = {
      {"GameConfig", R"({"startPups": 3, "visiblePupCap": 64, "maxTotalPups": 0,
          "maxStrikes": 0, "reviveRemovesStrikes": 0, "revivesPerNight": 0})"},
      // No code defaults at all: a fresh record pays nothing and starts the wallet at 0.
      {"EconomyConfig", R"({"startingCoins": 0, "coinsPerMeal": 0,
          "perfectNightBonusPerDay": 0, "cookedCoinMultiplier": 0, "coinCountUpSeconds": 0,
          "morningDoubleByAd": false})"},
      {"FoodConfig", R"({"cookSeconds": 0, "cookedMealMultiplier": 0, "autoEatRadius": 0,
          "eatSeconds": 1.5, "meatPhysicsSeconds": 0, "cookSlots": 0})"},
      {"FireConfig", R"({"maxLevel": 100, "startLevel": 30, "decayPerSecDay": 0.2,
          "decayPerSecEvening": 0.35, "nightCost": 25, "levelPerPiece": 8, "minWarmLevel": 25,
          "minCookLevel": 10, "radiusMin": 2, "radiusMax": 10, "coinsPerPiece": 2,
          "flareLightMultiplier": 2.5, "flareDuration": 0.4, "bigFlareLightMultiplier": 4,
          "bigFlarePieces": 3, "bigFlareWindow": 2, "flameEmission": [10, 80],
          "flameStartSize": [0.4, 1.4], "lightRange": [4, 16], "lightIntensity": [1, 3],
          "logPileMediumAt": 33, "logPileLargeAt": 66, "warmFlameColor": [1, 0.62, 0.2, 1],
          "coldFlameColor": [0.55, 0.6, 1, 1], "crackleVolume": [0.2, 0.9],
          "cracklePitch": [0.95, 1.05], "crackleSmoothSeconds": 0.3})"},
      {"DayCycleConfig", R"({"morningSec": 120, "afternoonSec": 105, "eveningSec": 75,
          "nightSec": 60, "nightPanelLead": 10, "summarySeconds": 7, "timingVersion": 2,
          "sleepButtonRadius": 8, "sunColor": [1, 1, 1, 1], "sunIntensity": 1.15,
          "sunEuler": [42, -35, 0], "ambientSky": [1, 1, 1, 1],
          "ambientEquator": [0.5, 0.5, 0.5, 1], "ambientGround": [0.5, 0.5, 0.5, 1],
          "fogColor": [0.5, 0.5, 0.5, 1], "fogStart": 60, "fogEnd": 180, "sunAzimuth": -35,
          "morning": @LOOK@, "afternoon": @LOOK@, "evening": @LOOK@, "night": @LOOK@,
          "distanceFog": false, "smoothTransitions": true, "eveningHold": 0.5,
          "sunShadows": "Soft", "morningShadowStrength": 0.6, "afternoonShadowStrength": 0.65,
          "eveningShadowStrength": 0.55, "nightShadowStrength": 0.35, "fadeOutSeconds": 1,
          "blackMinSeconds": 1.2, "fadeInSeconds": 1, "activationsPerFrame": 8})"},
      {"FamilyConfig", R"({"followSpeed": 3, "sprintBackSpeed": 6, "sprintBackDistance": 25,
          "warpDistance": 50, "thinkInterval": [0.2, 0.5], "decisionsPerFrame": 4,
          "slotSpacing": 0.7, "slotBehind": 1.4, "wanderNoise": 0.6, "playChance": 0.1,
          "stuckMinProgress": 0.1, "stuckSeconds": 3, "unstickRadius": 4, "dizzySeconds": 1,
          "landSampleRadius": 3, "swimSpeed": 1.3, "swimSubmerged": 0.4, "swimSearchRadius": 6,
          "swimExitDistance": 1, "swimTimeout": 15, "shakeSeconds": 1, "animateDistance": 40,
          "avoidanceCullDistance": 60, "chatterInterval": [0.9, 2.2], "chatterRadius": 25,
          "mamaWalkSpeed": 1.7, "mamaWanderRadius": 20, "mamaPause": [2, 5],
          "mamaSitChance": 0.25, "mamaSit": [4, 7], "annoyedRadius": 15, "annoyedSeconds": 3,
          "pupStartHunger": 0.35, "pupStartHappiness": 0.7, "pupHungerPerSecond": 0.0015,
          "pupHappinessLossPerSecond": 0.0003, "pupHungryAt": 0.65, "pupStarvingAt": 0.85,
          "pupFeedHungerReduction": 0.75, "pupFeedHappinessGain": 0.25,
          "pupStarvingHealthLossPerSecond": 0.001, "pupColdHealthLossPerSecond": 0.0007,
          "feedAttractRadius": 8, "feedApproachSpeed": 1.8, "feedStopDistance": 1.4,
          "feedFaceTurnSpeed": 360, "pupStrollSpeed": 1, "pupCatchUpDistance": 2.5,
          "slotArriveRadius": 0.6, "slotResumeDistance": 1.3, "wanderNoiseSpeed": 1,
          "pupWaitForPlayerRadius": 2.2, "pupWaitMaxSlotDistance": 6, "pupAcceleration": 6,
          "pupAngularSpeed": 360, "pupStoppingDistance": 0.4, "pupStrideSpeed": 0.4,
          "pupMaxCadence": 3.2, "pupAnimBlend": 10, "mamaAcceleration": 3.5,
          "mamaAngularSpeed": 160, "mamaStoppingDistance": 0.6, "mamaStrideSpeed": 2,
          "mamaMaxCadence": 1.6, "mamaAnimBlend": 6, "mamaHealRadius": 4,
          "mamaHealPerSecond": 0.0015, "inspectZoom": [0, 0], "inspectDefaultZoom": 0,
          "inspectDamping": 0, "inspectPinchToMetres": 0})"},
      {"HouseConfig", R"({"houses": [], "rotationStep": 45, "ghostAheadDistance": 2.5,
          "ghostFollowSpeed": 14, "maxHomeDistance": 30, "campfireClearance": 3,
          "houseSpacing": 0.6, "groundMask": 256, "blockingMask": 737280,
          "maxSlopeDegrees": 18, "maxHeightDifference": 0.8, "wallHeight": 2.6,
          "requireNavMesh": true, "navMeshSampleRadius": 1.5,
          "validColor": [0.35, 1, 0.45, 0.38], "invalidColor": [1, 0.25, 0.2, 0.42],
          "houseMenuReach": 7})"},
      {"HouseData", R"({"id": "Hut", "displayName": "Hut", "price": 50, "capacity": 8,
          "poolName": "HousePool_Hut", "footprint": [3, 3], "keepsPupsWarm": true,
          "cardColor": [0.55, 0.38, 0.22, 1]})"},
      {"PupConfig", R"({"sleepVisualLift": 0.0148666, "sleepRollDegrees": 65,
          "walkBobHeight": 0.01, "cowerDrop": 0.08, "poseFollowSpeed": 9, "stepFrequency": 9,
          "legSwing": 27, "armSwing": 21, "heldBobHeight": 0.035, "heldSwayDegrees": 7,
          "heldBobSpeed": 6, "heldLegKick": 0.35, "inspectCalm": 0.4, "joyHopHeight": 0.12,
          "joyWiggleDegrees": 14, "joyFollowSpeed": 20, "carriedScale": 0.45,
          "inspectScale": 0.8, "inspectOffset": [0, -0.25, 0], "socketMoveSeconds": 0.38,
          "putDownDistance": 1.5, "swipeDegreesPerPixel": 0.35, "spinDamping": 3.5,
          "maxSpinSpeed": 1500, "settleSpeed": 5, "settleDelay": 0.6, "wheeDegrees": 300,
          "petHappiness": 0.02, "petCooldown": 0.35, "highlightTarget": true,
          "targetOutlineColor": [1, 0.84, 0.25, 1], "targetOutlineWidth": 5,
          "revision": 0})"},
      {"GameEvent", "{}"},
  };
  // A lighting look has no code defaults: all 27 floats are 0, colour alphas included.
  const std::string zeroLook = R"({"sunColor": [0, 0, 0, 0], "sunIntensity": 0,
      "sunElevation": 0, "ambientSky": [0, 0, 0, 0], "ambientEquator": [0, 0, 0, 0],
      "ambientGround": [0, 0, 0, 0], "fogColor": [0, 0, 0, 0], "skyExposure": 0,
      "skyTint": [0, 0, 0, 0]})";

  for (const auto& c : cases) {
    std::string expected = c.expected;
    // Each pass replaces the first placeholder left, four in all for DayCycleConfig, and the loop
    // ends because the inserted text contains none. The 6 is the length of @LOOK@.
    for (size_t at; (at = expected.find("@LOOK@")) != std::string::npos;)
      expected.replace(at, 6, zeroLook);
    const auto record = engine::Assets::CreateRecord(c.type);
    // Has to stop the test, because the next line dereferences the record.
    ASSERT_NE(record, nullptr) << c.type << " is not registered";
    EXPECT_EQ(Json::parse(WriteRecord(*record)), Json::parse(expected))
        << c.type << ": " << WriteRecord(*record);
  }
}

// Loads every record file in the repository's data whose type this library knows, and reads each
// back from its own JSON into a fresh record, which must write out the same.
TEST(Records, EveryShippedRecordLoadsAndRoundTrips) {
  namespace fs = std::filesystem;
  // Drops records that earlier tests left loaded, so what follows is read from the files.
  engine::Assets::UnloadAll();
  const fs::path root = engine::Assets::Root();
  std::set<std::string> loaded;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    // The path below the root, without its extension and with forward slashes on every platform,
    // is the name used for loading: houses/Hut.json becomes houses/Hut.
    std::string name = fs::relative(entry.path(), root).replace_extension().generic_string();
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, malformed text gives a discarded value that is not an object. The check
    // below then fails with the file's name instead of an exception ending the test without it.
    const Json doc = Json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    ASSERT_TRUE(doc.is_object() && doc.contains("type")) << name;
    const std::string type = doc["type"].get<std::string>();
    // CreateRecord doubles as the test for a known type; the record it makes here is thrown away.
    if (!engine::Assets::CreateRecord(type)) continue;  // another module's record

    std::string error;
    // The concrete type is known only as a string, so the record is requested as the base Asset
    // type.
    const engine::Asset* asset =
        engine::Assets::LoadAny(name, engine::AssetTypeOf<engine::Asset>(), &error);
    ASSERT_NE(asset, nullptr) << error;
    // Reached only after a successful load, so the list at the end checks for records that loaded,
    // not just for files that exist.
    loaded.insert(name);

    const std::string written = WriteRecord(*asset);
    auto fresh = engine::Assets::CreateRecord(type);
    // Rejecting unknown fields turns a name that is written but not read back into an error.
    // Otherwise it would be dropped silently and show up only as a difference in the text.
    const auto errors =
        engine::ReadFieldsFromJson(written, [&](engine::FieldVisitor& v) { fresh->VisitFields(v); },
                                   {.rejectUnknownFields = true});
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << name << ": " << errors.front();
    // Compares the raw text, which also covers field order and number format, unlike a comparison
    // of parsed values that would accept 1 for 1.0.
    EXPECT_EQ(WriteRecord(*fresh), written) << name;
  }
  // The walk above would pass on an empty folder or with a file gone, so the records that have to
  // exist are named here.
  for (const char* name : {"GameConfig", "EconomyConfig", "FoodConfig", "FireConfig",
                           "DayCycleConfig", "FamilyConfig", "HouseConfig", "houses/Hut",
                           "houses/Cabin", "houses/Lodge", "PupConfig", "events/DayStarted",
                           "events/EveningStarted", "events/NightStarted", "events/FamilyChanged"})
    EXPECT_TRUE(loaded.count(name)) << name << " is not shipped";
  // Leaves nothing cached for tests that run later in the same process.
  engine::Assets::UnloadAll();
}

}  // namespace

#include "core/EconomyConfig.h"
#include "core/HouseConfig.h"

namespace {

// Loads the shipped economy and house records and checks that they fit together: ids lead back to
// their own house, and prices rise along the list.
TEST(Records, TheShippedShopFindsEachHouseByItsOwnId) {
  const auto* economy = engine::Assets::Load<Quillmere::EconomyConfig>("EconomyConfig");
  ASSERT_NE(economy, nullptr);
  EXPECT_EQ(economy->startingCoins, 50);
  // A fresh record pays 0, so a positive value shows that the field was read from the file.
  EXPECT_GT(economy->coinsPerMeal, 0);

  std::string error;
  const auto* config = engine::Assets::Load<Quillmere::HouseConfig>("HouseConfig", &error);
  ASSERT_NE(config, nullptr) << error;
  // Stops here on a wrong count, so the loop cannot pass by running over too few houses.
  ASSERT_EQ(config->houses.size(), 3u);
  // Starting below zero lets a free first house pass. The comparison is strict, so two houses with
  // the same price fail.
  int32_t lastPrice = -1;
  for (const auto& house : config->houses) {
    ASSERT_TRUE(house);
    // Compares addresses, not ids. If two houses shared an id, Find could return just one of them,
    // and the check would fail for the other.
    EXPECT_EQ(config->Find(house->id), house.Get()) << house->id << " is shadowed";
    EXPECT_GT(house->price, lastPrice) << "cards go from cheapest to dearest";
    lastPrice = house->price;
  }
  // The same amount as startingCoins above, so the opening wallet covers exactly one Hut.
  EXPECT_EQ(config->Find("Hut")->price, 50);
  engine::Assets::UnloadAll();
}

}  // namespace
