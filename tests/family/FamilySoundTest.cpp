#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/AudioEvent.h"
#include "core/GameplayVfxDirector.h"
#include "core/Sfx.h"
#include "core/SfxLibrary.h"
#include "family/PupPresentation.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/family/FamilyTestScene.h"

namespace familytest {
namespace {

// Counts the chatter a pup's body is asked for.
class ChatterStandIn final : public engine::Component, public PupPresentation {
 public:
  void OnPupSpawned(PupRuntimeActor&) override {}
  void PresentFrame(PupRuntimeActor&, float) override {}
  void RefreshIcon(PupRuntimeActor&) override {}
  void PlayAmbient(PupRuntimeActor&, const SfxLibrary* library) override {
    if (library) ++chatter;
  }
  void PlayJoy(PupRuntimeActor&, float) override {}
  int chatter = 0;
};

// A fresh sound service with its own preference store, and a sound bank whose growth and yawn
// sounds each have a clip of their own name.
class FamilySoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Sfx::ResetStaticState();
    prefs = std::filesystem::temp_directory_path() /
            ("bw-family-sound-" + std::to_string(::getpid()) + ".sqlite");
    engine::PlayerPrefs::Open(prefs);
    engine::PlayerPrefs::DeleteAll();
  }
  void TearDown() override {
    Sfx::ResetStaticState();
    for (const std::string& n : assets) engine::Assets::Unload(n);
    engine::PlayerPrefs::Close();
    std::filesystem::remove(prefs);
  }

  SfxLibrary& Bank() {
    SfxLibrary& bank = engine::Assets::Create<SfxLibrary>(Name("Bank"));
    bank.stgNewPups = &Sound("newPups");
    bank.pupYawn = &Sound("yawn");
    return bank;
  }
  AudioEvent& Sound(const std::string& clip) {
    AudioEvent& sound = engine::Assets::Create<AudioEvent>(Name(clip));
    clips.push_back(engine::AudioClip::Create(clip, 1000, 1, std::vector<float>(500, 0.0f)));
    sound.clips.emplace_back(clips.back().get());
    return sound;
  }
  static int Count(engine::World& world, const std::string& clip) {
    int n = 0;
    for (const auto& r : world.GetSystem<engine::AudioSystem>().GetNullDevice()->Played())
      n += r.clip == clip;
    return n;
  }

 private:
  std::string Name(const std::string& what) {
    assets.push_back("test/family-sound-" + what);
    return assets.back();
  }
  std::filesystem::path prefs;
  std::vector<std::string> assets;
  std::vector<std::unique_ptr<engine::AudioClip>> clips;
};

TEST_F(FamilySoundTest, TheGrowthSoundPlaysOnlyWhenTheFamilyGrows) {
  struct Case {
    const char* what;
    int64_t start;
    int64_t cap;
    int day;
    int sounds;
  };
  const Case cases[] = {{"doubling", 3, 0, 2, 1},
                        {"the same day again", 3, 0, 1, 0},
                        {"no family", 0, 0, 5, 0},
                        {"dropping to a lowered cap", 40, 10, 2, 0},
                        {"already at the cap", 10, 10, 3, 0}};
  for (const Case& c : cases) {
    FamilyTestScene scene;
    scene.family->sounds = &Bank();
    scene.gameConfig->maxTotalPups = c.cap;
    scene.family->RestoreProgress(c.start, 1);
    scene.family->BeginDay(c.day);
    scene.Frame();  // the audio system hands the frame's sounds to the device
    EXPECT_EQ(Count(scene.world, "newPups"), c.sounds) << c.what;
  }
}

TEST_F(FamilySoundTest, PupsSometimesYawnOnTheirWayToBedButOnlyOnce) {
  FamilyTestScene scene({.poolSize = 64});
  Bank();  // the first bank is the active one the pups ask for
  scene.family->SetTotalPups(64, 64);
  scene.family->SetBedtime(true);
  scene.Frame();
  const int yawns = Count(scene.world, "yawn");
  EXPECT_GT(yawns, 8);  // about 35 % of 64, and voices run out at the service's pool
  EXPECT_LT(yawns, 40);
  scene.family->RefreshSleepPlaces();  // sent again while already on the way: no new yawns
  scene.Frame();
  EXPECT_EQ(Count(scene.world, "yawn"), yawns);
}

TEST_F(FamilySoundTest, ChatterNeedsASoundBank) {
  for (bool withBank : {false, true}) {
    FamilyTestScene scene({.poolSize = 3});
    std::vector<ChatterStandIn*> bodies;
    for (PupRuntimeActor* p : scene.pups) bodies.push_back(&p->GetGameObject().AddComponent<ChatterStandIn>());
    if (withBank) scene.family->sounds = &Bank();
    scene.Step(10.0f);
    int chatter = 0;
    for (const ChatterStandIn* b : bodies) chatter += b->chatter;
    if (withBank) {
      EXPECT_GE(chatter, 4);  // one every 0.9 to 2.2 s
      EXPECT_LE(chatter, 12);
    } else {
      EXPECT_EQ(chatter, 0);
    }
  }
}

TEST_F(FamilySoundTest, MealsAndMamasHealingShowTheirEffectCues) {
  FamilyTestScene scene({.poolSize = 2});
  engine::GameObject& effects = scene.world.CreateObject("Effects", false);
  auto& director = effects.AddComponent<GameplayVfxDirector>();
  director.cueSounds = {{GameplayVfxCue::PupFed, {&Sound("fed")}},
                        {GameplayVfxCue::MamaHeal, {&Sound("heal")}}};
  effects.SetActive(true);
  scene.familyConfig->mamaHealPerSecond = 0.004f;
  scene.gameConfig->startPups = 2;
  scene.family->Initialize();
  PupRuntimeActor* hurt = scene.pups[0];
  PupRuntimeActor* healthy = scene.pups[1];
  for (PupRuntimeActor* p : {hurt, healthy}) {
    p->agent = nullptr;  // they stay by Mama
    p->GetTransform().SetPosition(Vec3(1, 0, 0));
  }
  hurt->RestoreNeeds(0.3f, 0.8f, 0.5f, false);
  hurt->Feed(false);
  healthy->FeedFromHand(&scene.world.CreateObject("Meat"));
  scene.Frame();
  EXPECT_EQ(Count(scene.world, "fed"), 2);
  // Healing shows at most every 3 to 5 s (the first 1 to 3 s after spawning), and only while
  // health actually rises.
  scene.Step(12.0f);
  const int heals = Count(scene.world, "heal");
  EXPECT_GE(heals, 2);
  EXPECT_LE(heals, 4);
  EXPECT_NEAR(hurt->Health01(), 0.5f + 0.004f * 12, 0.002f);
}

}  // namespace
}  // namespace familytest
