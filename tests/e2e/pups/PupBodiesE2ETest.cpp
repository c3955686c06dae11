// The visible pups of the gameplay scene under the headless driver: their rigs walk while they
// follow Mama, they curl up on their sides at bedtime, and their head icons follow their needs.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless/Script.h"
#include "app/headless/ScriptRunner.h"
#include "core/ProceduralCharacterAnimator.h"
#include "core/Sfx.h"
#include "family/FamilyRuntimeManager.h"
#include "family/PupRuntimeActor.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/math/MathUtil.h"
#include "platform/math/Random.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/ReturningPlayer.h"

namespace {

using Quillmere::ProceduralCharacterAnimator;
using Quillmere::Recovered::FamilyRuntimeManager;
using Quillmere::Recovered::PupRuntimeActor;
using Quillmere::Recovered::PupState;

class PupBodiesRun : public ::testing::Test {
 protected:
  PupBodiesRun() {
    prefsFile = std::filesystem::temp_directory_path() /
                ("bw-e2e-pups-" + std::to_string(::getpid()) + ".sqlite");
    std::filesystem::remove(prefsFile);
    engine::PlayerPrefs::Open(prefsFile);
    Quillmere::Sfx::ResetStaticState();
    engine::Random::Seed(11);
    engine::Log::Clear();
    world = std::make_unique<engine::World>(engine::WorldOptions{.orderSeed = 11});
    bwtest::StoreTutorialDone();
    loaded = world->LoadScene("RealGame");
    runner = std::make_unique<headless::ScriptRunner>(*world, 1.0f / 60, console);
  }
  ~PupBodiesRun() override {
    runner.reset();
    world.reset();
    Quillmere::Sfx::ResetStaticState();
    engine::PlayerPrefs::Close();
    std::filesystem::remove(prefsFile);
  }

  void Run(const std::string& script) {
    ASSERT_TRUE(loaded) << world->LastSceneError();
    const headless::ScriptParseResult parsed = headless::ParseScript(script);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    ASSERT_TRUE(runner->Run(parsed.script)) << runner->Error();
  }
  std::vector<PupRuntimeActor*> Visible() const {
    std::vector<PupRuntimeActor*> out;
    const auto* family = world->FindFirstObjectByType<FamilyRuntimeManager>();
    if (family && family->Pool())
      for (const auto& pup : family->Pool()->Active()) out.push_back(pup.Get());
    return out;
  }
  static engine::Transform& Bone(const PupRuntimeActor& pup, int bone) {
    return *pup.RigAnimator()->BoneAt(bone);
  }

  std::filesystem::path prefsFile;
  std::unique_ptr<engine::World> world;
  bool loaded = false;
  std::ostringstream console;
  std::unique_ptr<headless::ScriptRunner> runner;
};

// The player's camera carries the ears: a pup's chirp is louder beside the player than across
// the clearing, and panned to the side the pup is on.
TEST_F(PupBodiesRun, APupsVoiceIsHeardFromThePlayersCamera) {
  ASSERT_NO_FATAL_FAILURE(Run("wait 1s\n"));
  const std::vector<PupRuntimeActor*> pups = Visible();
  ASSERT_FALSE(pups.empty());
  PupRuntimeActor& pup = *pups.front();
  const auto* family = world->FindFirstObjectByType<FamilyRuntimeManager>();
  const Quillmere::AudioEvent* chirp = family->Sounds()->pupChirp.Get();
  ASSERT_NE(chirp, nullptr);
  // Away from the world's origin and turned round, so ears at the origin would hear otherwise.
  engine::Transform& player = world->FindObjectByPath("/Player")->GetTransform();
  player.SetPositionAndRotation(player.Position() + engine::Vec3(12, 0, 9),
                                engine::math::AngleAxis(160, engine::Vec3(0, 1, 0)));
  const engine::Transform& ears = world->FindObjectByPath("/Player/Camera")->GetTransform();
  auto* device = world->GetSystem<engine::AudioSystem>().GetNullDevice();
  ASSERT_NE(device, nullptr);

  // The chirp as heard with the pup at `right`, `forward` metres from the camera.
  auto hear = [&](float right, float forward) {
    const engine::Vec3 at = ears.Position() + ears.Right() * right + ears.Forward() * forward;
    pup.GetTransform().SetPosition(at);
    device->ClearPlayed();
    pup.PlaySound(chirp);
    world->StepWith(1.0f / 60, 1.0f / 60);
    for (const engine::AudioPlayRecord& r : device->Played())
      if (const engine::AudioVoice* v = device->FindVoice(r.voiceId)) return *v;
    ADD_FAILURE() << "no chirp heard at " << right << ", " << forward;
    return engine::AudioVoice{};
  };
  const engine::AudioVoice nearRight = hear(2, 1);
  const engine::AudioVoice nearLeft = hear(-2, 1);
  const engine::AudioVoice far = hear(0, 30);
  EXPECT_GT(nearRight.gain, far.gain * 1.5f);
  EXPECT_GT(nearRight.pan, 0.2f);
  EXPECT_LT(nearLeft.pan, -0.2f);
}

TEST_F(PupBodiesRun, FollowingPupsWalkTheirRigsAndCurlUpAtBedtime) {
  ASSERT_TRUE(loaded) << world->LastSceneError();
  // The rigs' rest pose, as the data builds it, before any pup has moved a bone.
  struct Rest {
    engine::Quat leg, arm;
  };
  std::map<const PupRuntimeActor*, Rest> rests;
  for (const auto& entry : world->FindFirstObjectByType<FamilyRuntimeManager>()->pool->entries) {
    PupRuntimeActor& pup = *entry.Get();
    pup.RigAnimator()->EnsureRig();
    rests[&pup] = {Bone(pup, ProceduralCharacterAnimator::kLeftLeg).LocalRotation(),
                   Bone(pup, ProceduralCharacterAnimator::kLeftArm).LocalRotation()};
  }
  ASSERT_NO_FATAL_FAILURE(Run("wait 1s\n"));
  const std::vector<PupRuntimeActor*> pups = Visible();
  ASSERT_EQ(pups.size(), 3u);

  // A few seconds of following: each pup covers ground, and its upper legs swing.
  struct Track {
    engine::Vec3 last;
    float travelled = 0;
    float forward = 0, back = 0;  // the upper leg's swing either way from rest, degrees
  };
  std::vector<Track> tracks;
  for (const PupRuntimeActor* pup : pups) tracks.push_back({pup->GetTransform().Position()});
  for (int frame = 0; frame < 300; ++frame) {
    ASSERT_NO_FATAL_FAILURE(Run("wait 1\n"));
    for (size_t i = 0; i < pups.size(); ++i) {
      Track& t = tracks[i];
      const engine::Vec3 at = pups[i]->GetTransform().Position();
      t.travelled += std::hypot(at.x - t.last.x, at.z - t.last.z);
      t.last = at;
      // The swing is about the bone's own x axis: its sign says forward or back.
      const engine::Quat turn =
          engine::math::Inverse(rests.at(pups[i]).leg) *
          Bone(*pups[i], ProceduralCharacterAnimator::kLeftLeg).LocalRotation();
      const float degrees = engine::math::SignedAngle(
          engine::Vec3Forward, engine::math::Rotate(turn, engine::Vec3Forward), engine::Vec3Right);
      t.forward = std::max(t.forward, degrees);
      t.back = std::min(t.back, degrees);
    }
  }
  for (size_t i = 0; i < pups.size(); ++i) {
    EXPECT_EQ(pups[i]->State(), PupState::FollowMama) << pups[i]->Name();
    EXPECT_GT(tracks[i].travelled, 1.0f) << pups[i]->Name();
    // Forward and back again. The rig's pose blend smooths quick steps, so a trotting pup's
    // visible swing is well below its amplitude.
    EXPECT_GT(tracks[i].forward, 5.0f) << pups[i]->Name();
    EXPECT_LT(tracks[i].back, -5.0f) << pups[i]->Name();
  }

  // Bedtime: off to the campfire ring, asleep on their sides with the sleep icon.
  ASSERT_NO_FATAL_FAILURE(Run("call /Family#FamilyRuntimeManager StartBedtime\nwait 30s\n"));
  for (const PupRuntimeActor* pup : pups) {
    EXPECT_EQ(pup->State(), PupState::Sleep) << pup->Name();
    const engine::Transform& root = *pup->PoseRoot();
    EXPECT_NEAR(root.LocalPosition().y, 0.0148666f, 1e-4f) << pup->Name();
    EXPECT_NEAR(engine::math::Angle(root.LocalRotation(), pup->PoseRestRotation()), 65.0f, 0.1f)
        << pup->Name();
    // The rig's sleeping pose: upper legs drawn in, front legs tucked.
    const Rest& rest = rests.at(pup);
    EXPECT_NEAR(engine::math::Angle(
                    rest.leg, Bone(*pup, ProceduralCharacterAnimator::kLeftLeg).LocalRotation()),
                18.0f, 0.1f)
        << pup->Name();
    EXPECT_NEAR(engine::math::Angle(
                    rest.arm, Bone(*pup, ProceduralCharacterAnimator::kLeftArm).LocalRotation()),
                30.0f, 0.1f)
        << pup->Name();
  }
  std::string icons;
  for (const PupRuntimeActor* pup : pups)
    icons += "expect /Family/PupPool/" + pup->GetGameObject().Name() +
             "/HeadIcon#SpriteRenderer sprite \"@icons/sleep\"\n";
  ASSERT_NO_FATAL_FAILURE(Run(icons));

  // Morning: awake, back on their feet.
  ASSERT_NO_FATAL_FAILURE(Run("call /Family#FamilyRuntimeManager EndBedtime\nwait 2s\n"));
  for (const PupRuntimeActor* pup : pups) {
    EXPECT_EQ(pup->State(), PupState::FollowMama) << pup->Name();
    EXPECT_LT(engine::math::Angle(pup->PoseRoot()->LocalRotation(), pup->PoseRestRotation()), 1.0f)
        << pup->Name();
  }
}

TEST_F(PupBodiesRun, TheHeadIconFollowsAPupsNeeds) {
  const std::string pup = "/Family/PupPool/Pup_01";
  const std::string set = "set " + pup + "#PupRuntimeActor ";
  const std::string icon = "expect " + pup + "/HeadIcon#SpriteRenderer sprite ";
  ASSERT_NO_FATAL_FAILURE(Run("wait 1s\n" +                                     //
                              icon + "\"@icons/food\"\n" +                      // unfed at dawn
                              "expect " + pup + "/HeadIcon active true\n" +     //
                              set + "happiness01 0.3\nwait 1\n" +               //
                              icon + "\"@icons/angry\"\n" +                     // even unfed
                              set + "happiness01 0.9\n" + set + "Fed true\n" +  //
                              set + "hunger01 0.1\nwait 1\n" +                  //
                              icon + "\"@icons/happy\"\n" +                     //
                              set + "hunger01 0.7\nwait 1\n" +                  // hungry again
                              icon + "\"@icons/food\"\n" +                      //
                              set + "Warm false\nwait 1\n" +                    //
                              icon + "\"@icons/cold\"\n"));
  for (const engine::LogEntry& e : engine::Log::Entries())
    EXPECT_NE(e.level, engine::LogLevel::Error) << e.message;
}

}  // namespace
