// The campfire as the gameplay scene ships it: its object at the campfire spot, on the fire layer,
// with its collider, flames, the big flare the wood carrier sets off, and its meter in the HUD;
// then a scripted run through the headless driver in which the fire sinks, the pups turn cold and
// lose health, and a burned piece warms them again.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "actions/CampfireWarmthController.h"
#include "app/headless/Script.h"
#include "app/headless/ScriptRunner.h"
#include "family/FamilyRuntimeManager.h"
#include "family/PupRuntimeActor.h"
#include "family/PupRuntimePool.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scenefx/Light.h"
#include "platform/scenefx/MeshVisual.h"
#include "platform/scenefx/ParticleSystem.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "tests/support/ReturningPlayer.h"

namespace {

using namespace Quillmere::Recovered;
using Fire = CampfireWarmthController;
// The driver and the direct world step both advance by this many seconds per frame.
constexpr float kDt = 1.0f / 60;
constexpr const char* kCampfire = "/World/CampfireSpot/Campfire";

// A throw-away preference store, so the sounds' switch is read from nobody's own file.
struct TempPrefs {
  // Emptied after opening, so a file left by an earlier process with the same id adds nothing.
  TempPrefs() {
    engine::PlayerPrefs::Open(file);
    engine::PlayerPrefs::DeleteAll();
  }
  ~TempPrefs() {
    // Closed before the file is removed, so the store no longer holds it open.
    engine::PlayerPrefs::Close();
    std::filesystem::remove(file);
  }
  // A copy would close the store and delete the file under the first owner.
  TempPrefs(const TempPrefs&) = delete;
  TempPrefs& operator=(const TempPrefs&) = delete;
  // The process id keeps test processes running side by side out of each other's file.
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("bw-campfire-scene-" + std::to_string(::getpid()) + ".sqlite");
};

class RealGameCampfire : public ::testing::Test {
 protected:
  void SetUp() override {
    // Seed and stored tutorial state are set before the scene loads, so that whatever reads them
    // during the load finds them in place.
    engine::Random::Seed(5);
    bwtest::StoreTutorialDone();
    // A failed ASSERT in SetUp keeps the test body from running, so the tests use campfire and
    // fire without testing them again.
    ASSERT_TRUE(world.LoadScene("RealGame")) << world.LastSceneError();
    campfire = world.FindObjectByPath(kCampfire);
    ASSERT_NE(campfire, nullptr);
    fire = campfire->GetComponent<Fire>();
    ASSERT_NE(fire, nullptr);
  }

  template <class T>
  T* On(const std::string& path) const {
    // A missing object is a failure here, but a missing component just gives null, so callers
    // assert the result.
    engine::GameObject* go = world.FindObjectByPath(path);
    EXPECT_NE(go, nullptr) << path;
    return go ? go->GetComponent<T>() : nullptr;
  }
  // Empty without a family or pool. The raw pointers hold only as long as the pups themselves
  // exist.
  std::vector<PupRuntimeActor*> Pups() const {
    std::vector<PupRuntimeActor*> out;
    if (PupRuntimePool* pool = fire->family ? fire->family->Pool() : nullptr)
      for (const auto& pup : pool->Active()) out.push_back(pup.Get());
    return out;
  }
  // Follows `text` with the driver; the first failing line fails the test.
  void Script(headless::ScriptRunner& runner, const std::string& text) {
    const headless::ScriptParseResult parsed = headless::ParseScript(text);
    // ASSERT leaves this helper, not the calling test, which goes on to its next step.
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    ASSERT_TRUE(runner.Run(parsed.script)) << runner.Error();
  }

  // Declared before world: the store opens first and closes after the world is destroyed.
  TempPrefs prefs;
  engine::World world;
  engine::GameObject* campfire = nullptr;
  Fire* fire = nullptr;
};

// No frame is stepped here, so the checks see the state that loading alone leaves behind.
TEST_F(RealGameCampfire, SitsAtTheCampfireSpotOnTheFireLayerWithItsFlamesLightAndMeter) {
  EXPECT_EQ(campfire->Layer(), 16);
  auto* collider = campfire->GetComponent<engine::BoxCollider>();
  ASSERT_NE(collider, nullptr);
  EXPECT_FALSE(collider->IsTrigger()) << "the carrier's aim ray has to hit it";
  // Exact equality: the campfire has no offset from its parent spot.
  EXPECT_EQ(campfire->GetTransform().Position(),
            world.FindObjectByPath("/World/CampfireSpot")->GetTransform().Position());

  auto* flames = On<engine::ParticleSystem>(std::string(kCampfire) + "/FX_Fire");
  ASSERT_NE(flames, nullptr);
  EXPECT_TRUE(flames->IsPlaying());
  auto* flare = On<engine::ParticleSystem>(std::string(kCampfire) + "/FX_BigFlare");
  ASSERT_NE(flare, nullptr);
  EXPECT_FALSE(flare->IsPlaying()) << "the flare waits for burned wood";
  EXPECT_FALSE(flare->looping);
  auto* light = On<engine::Light>(std::string(kCampfire) + "/FireLight");
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->type, engine::LightType::Point);
  std::vector<engine::MeshVisual*> looks;  // the stones and logs
  campfire->GetComponentsInChildren(looks);
  // A lower bound, so that more stones or logs do not break the test.
  EXPECT_GE(looks.size(), 10u);

  // Every reference of the controller found its target, and the HUD shows the start level.
  ASSERT_TRUE(fire->config);
  ASSERT_TRUE(fire->family);
  // Compared with the object found by path, since a filled reference could still point to another
  // family.
  EXPECT_EQ(fire->family.Get(), On<FamilyRuntimeManager>("/Family"));
  ASSERT_TRUE(fire->meterFillImage && fire->meterLabel && fire->warningText);
  EXPECT_NE(fire->meterLabel->GetRectTransform()->RootCanvas(), nullptr) << "inside the HUD canvas";
  EXPECT_EQ(fire->meterLabel->text, "Temperature 30%");
  // Label and bar have to agree on the start level: 30 % is a fill of 0.3.
  EXPECT_FLOAT_EQ(fire->meterFillImage->fillAmount, 0.3f);
  EXPECT_FALSE(fire->warningText->GetGameObject().ActiveSelf());
  EXPECT_TRUE(fire->IsFamilyWarm());
  EXPECT_EQ(Pups().size(), 3u) << "the campfire's first report started the family";
}

// Written without the fixture, because a world takes its order seed when it is constructed, and
// each seed here gets a new one.
TEST(RealGameCampfireStart, TheFirstReportWarmsTheFamilyInAnyComponentOrder) {
  TempPrefs prefs;
  for (const uint32_t seed : {1u, 2u, 3u, 4u}) {
    engine::World world({.orderSeed = seed});
    bwtest::StoreTutorialDone();
    ASSERT_TRUE(world.LoadScene("RealGame")) << world.LastSceneError();
    // A single step, so the fire's report has to reach the family within the first frame.
    world.StepWith(kDt, kDt);
    const Fire* fire = world.FindObjectByPath(kCampfire)->GetComponent<Fire>();
    ASSERT_TRUE(fire && fire->family) << seed;
    EXPECT_TRUE(fire->family->FireWarm()) << seed;
    const PupRuntimePool* pool = fire->family->Pool();
    ASSERT_NE(pool, nullptr) << seed;
    EXPECT_EQ(pool->Active().size(), 3u) << seed;
    for (const auto& pup : pool->Active()) EXPECT_TRUE(pup->Warm()) << seed;
  }
}

TEST_F(RealGameCampfire, AScriptedRunLetsTheFireSinkThePupsFreezeAndABurnedPieceWarmsThemAgain) {
  // One runner drives one world through all the scripts below, so fire level and pup health carry
  // over from one to the next.
  headless::ScriptRunner runner(world, kDt, std::cout);
  const std::string fireAt = std::string(kCampfire) + "#CampfireWarmthController";

  // The two waits bracket the change: the family is still warm after 24 s and cold after 26 s. The
  // level is checked before them, so cooling starts from a known 30.
  Script(runner, "expect " + fireAt + " familyWarm true\n"
                 "expect " + fireAt + " level 30 within 0.001\n"
                 "timescale 10\n"
                 "wait 24s\n"
                 "expect " + fireAt + " familyWarm true\n"
                 "wait 2s\n"
                 "expect " + fireAt + " familyWarm false\n"
                 "expect " + fireAt + " warningState 1\n"
                 "expect /HUD/SafeArea/TemperatureWarning active true\n"
                 "expect /HUD/SafeArea/TemperatureWarning#Text text "
                 "\"The family is getting cold. Burn wood to keep them warm.\"\n"
                 "expect /Family/PupPool/Pup_00#PupRuntimeActor Warm false\n");
  // Fatal, since the cold phase below means nothing while the fire still warms the family.
  ASSERT_FALSE(fire->family->FireWarm());
  // An empty list would let the loops below pass without checking a pup.
  const auto pups = Pups();
  ASSERT_FALSE(pups.empty());
  for (PupRuntimeActor* pup : pups) EXPECT_FALSE(pup->Warm()) << pup->Name();

  Script(runner, "wait 30s\n");
  // Filled in the order of pups, so index i belongs to the same pup in the last loop.
  std::vector<float> coldHealth;
  for (PupRuntimeActor* pup : pups) {
    EXPECT_LT(pup->Health01(), 1.0f) << pup->Name() << " loses health while cold";
    coldHealth.push_back(pup->Health01());
  }

  // No wait separates the call from the checks, so the piece has to take effect without one. A
  // level within 0.05 of 26.8 lies between 26.75 and 26.85, which the label rounds to 27%.
  Script(runner, "call " + fireAt + " AddBurnedWoodPiece\n"
                 "expect " + fireAt + " familyWarm true\n"
                 "expect " + fireAt + " warningState 0\n"
                 "expect " + fireAt + " level 26.8 within 0.05\n"
                 "expect /HUD/SafeArea/TemperatureMeter/Label#Text text \"Temperature 27%\"\n"
                 "expect /Family/PupPool/Pup_00#PupRuntimeActor Warm true\n");
  EXPECT_TRUE(fire->family->FireWarm());
  for (PupRuntimeActor* pup : pups) EXPECT_TRUE(pup->Warm()) << pup->Name();
  EXPECT_FALSE(fire->warningText->GetGameObject().ActiveSelf());

  Script(runner, "wait 5s\n");
  // Health has to equal the value noted while cold: both further loss and recovery during the 5 s
  // would fail.
  for (size_t i = 0; i < pups.size(); ++i)
    EXPECT_FLOAT_EQ(pups[i]->Health01(), coldHealth[i]) << pups[i]->Name() << " warm again";
}

}  // namespace
