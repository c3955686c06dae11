/*
 * Checks Mama as the shipped data sets her up, then how she behaves over simulated time. The
 * fixture builds a temporary scene that links to the shipped files, and each test loads it into a
 * fresh world and steps one frame before looking at her. The first test follows her references
 * outward to the rig, the navigation mesh, the sounds and the icons. The second drives the world
 * frame by frame and judges her by her state and position.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/AudioEvent.h"
#include "core/CharacterVisual.h"
#include "core/FamilyConfig.h"
#include "core/ProceduralCharacterAnimator.h"
#include "core/SfxLibrary.h"
#include "family/MamaRuntimeController.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/World.h"
#include "platform/math/MathUtil.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshPath.h"
#include "tests/platform/engine/TestData.h"

namespace {

using Quillmere::AudioEvent;
using Quillmere::ProceduralCharacterAnimator;
using Quillmere::SfxLibrary;
using Quillmere::Recovered::MamaRuntimeController;
namespace fs = std::filesystem;

constexpr float kDt = 1.0f / 60.0f;

// The gameplay scene's world and Mama's part, loaded on their own from the shipped data (the
// other parts need modules this test does not link).
class MamaInTheGameScene : public testing::Test {
 protected:
  // The old folders must go first, because a symlink cannot be created where something already
  // exists. The links point at the shipped folders themselves, so a test that wrote below them
  // would change the real data.
  MamaInTheGameScene() {
    const fs::path shipped = fs::path(BRINDLEWICK_DATA_DIR);
    fs::remove_all(data.root / "assets");
    fs::remove_all(data.root / "prefabs");
    fs::create_directory_symlink(shipped / "assets", data.root / "assets");
    fs::create_directory_symlink(shipped / "prefabs", data.root / "prefabs");
    fs::create_directories(data.root / "scenes" / "MamaCheck");
    for (const char* part : {"10-world.json", "45-mama.json"})
      fs::create_symlink(shipped / "scenes" / "RealGame" / part,
                         data.root / "scenes" / "MamaCheck" / part);
    // The scene lists no objects of its own, so Mama and the world come from the linked parts. The
    // folder name here must match the directory made above.
    data.Write("scenes/MamaCheck.json", R"({"objects": [], "includeFolder": "MamaCheck"})");
  }

  // Declared before the world so that it outlives it: members are destroyed in reverse order.
  enginetest::TempData data;
  engine::World world;
};

TEST_F(MamaInTheGameScene, MamaIsCompleteOnTheMeshWithHerBedPointsRigSoundsAndIcons) {
  ASSERT_TRUE(world.LoadScene("MamaCheck")) << world.LastSceneError();
  world.StepWith(kDt, kDt);
  engine::GameObject* go = world.FindObjectByPath("/Mama");
  ASSERT_NE(go, nullptr);
  auto* mama = go->GetComponent<MamaRuntimeController>();
  ASSERT_NE(mama, nullptr);
  EXPECT_TRUE(mama->Initialized());
  ASSERT_NE(mama->agent.Get(), nullptr);
  EXPECT_TRUE(mama->agent->IsOnNavMesh());
  const Quillmere::FamilyConfig* config = mama->config.Get();
  ASSERT_NE(config, nullptr);

  // Her rig: every driven bone and the breathing chest, one face per mood.
  Quillmere::CharacterVisual* visual = mama->Visual();
  ASSERT_NE(visual, nullptr);
  EXPECT_NEAR(mama->Height(), 0.9f, 1e-6f);
  ProceduralCharacterAnimator* rig = visual->procedural.Get();
  ASSERT_NE(rig, nullptr);
  // A missing bone does not stop the loop, so one run names every bone that is absent.
  for (int i = 0; i < ProceduralCharacterAnimator::kBoneCount; ++i)
    EXPECT_NE(rig->BoneAt(i), nullptr) << ProceduralCharacterAnimator::kBoneNames[size_t(i)];
  EXPECT_NE(rig->ChestBone(), nullptr);
  ASSERT_EQ(visual->moodObjects.size(), 5u);
  for (const auto& face : visual->moodObjects) EXPECT_NE(face.Get(), nullptr);

  // Home, the interest points inside her wander radius, and a bed she can walk to.
  const engine::Vec3 home = mama->homeAnchor->Position();
  ASSERT_GE(mama->interestPoints.size(), 5u);
  for (const auto& point : mama->interestPoints) {
    ASSERT_NE(point.Get(), nullptr);
    EXPECT_LE(engine::math::Distance(point->Position(), home), config->mamaWanderRadius);
    engine::NavMeshHit hit;
    EXPECT_TRUE(engine::NavMesh::SamplePosition(point->Position(), hit, 3.0f, -1))
        << point->GetGameObject().Name();
  }
  ASSERT_NE(mama->Bed(), nullptr);
  engine::NavMeshPath path;
  // A successful call is not enough; the status below must also say the path is complete.
  ASSERT_TRUE(engine::NavMesh::CalculatePath(go->GetTransform().Position(), mama->Bed()->Position(),
                                             -1, path));
  EXPECT_EQ(path.Status(), engine::NavMeshPathStatus::PathComplete);

  // Her sounds go through the effects group, so switching sound off silences her.
  const SfxLibrary* bank = mama->sounds.Get();
  ASSERT_NE(bank, nullptr);
  // Ends up as the mixer of the last sound checked. The muting below acts on that one mixer and
  // expects all four sounds to follow.
  const engine::AudioMixer* mixer = nullptr;
  for (const SfxLibrary::Sound* slot :
       {&bank->mamaHum, &bank->mamaGrowl, &bank->mamaRoar, &bank->mamaPounce}) {
    const AudioEvent* sound = slot->Get();
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(sound->clips.empty());
    EXPECT_NE(sound->NextClip(), nullptr);
    EXPECT_TRUE(sound->spatial);
    ASSERT_TRUE(bool(sound->mixerGroup));
    mixer = sound->mixerGroup.Mixer();
  }
  ASSERT_NE(mixer, nullptr);
  const int sfx = mixer->FindGroupIndex("SFX");
  ASSERT_GE(sfx, 0);
  // The level is put back after the loop, which uses EXPECT rather than ASSERT so that a failure
  // cannot skip the restore.
  const float before = mixer->GroupVolume(sfx);
  mixer->SetGroupVolume(sfx, engine::AudioMixer::kMinDb);
  for (const SfxLibrary::Sound* slot :
       {&bank->mamaHum, &bank->mamaGrowl, &bank->mamaRoar, &bank->mamaPounce})
    EXPECT_EQ((*slot)->mixerGroup.EffectiveGain(), 0.0f);
  mixer->SetGroupVolume(sfx, before);

  EXPECT_NE(mama->HeartSprite(), nullptr);
  EXPECT_NE(mama->annoyedSprite.Get(), nullptr);
  EXPECT_NE(mama->angrySprite.Get(), nullptr);
  ASSERT_NE(mama->moodIcon.Get(), nullptr);
  EXPECT_FALSE(mama->moodIcon->Enabled());
}

TEST_F(MamaInTheGameScene, SheWandersBetweenHerPointsAndWalksToBedAtBedtime) {
  ASSERT_TRUE(world.LoadScene("MamaCheck")) << world.LastSceneError();
  world.StepWith(kDt, kDt);
  auto* mama = world.FindObjectByPath("/Mama")->GetComponent<MamaRuntimeController>();
  ASSERT_NE(mama, nullptr);

  // Each arrival is at one of her interest points.
  int arrivals = 0;
  // Holds the state before each step, so an arrival is a change from Walk to Pause across a single
  // frame.
  auto previous = mama->State();
  // About 3600 steps, one simulated minute.
  for (int i = 0; i < int(60.0f / kDt); ++i) {
    world.StepWith(kDt, kDt);
    if (previous == MamaRuntimeController::MamaState::Walk &&
        mama->State() == MamaRuntimeController::MamaState::Pause) {
      ++arrivals;
      float nearest = 1e9f;
      for (const auto& point : mama->interestPoints)
        nearest = std::min(
            nearest, engine::math::Distance(point->Position(), mama->GetTransform().Position()));
      EXPECT_LT(nearest, 1.0f);
    }
    previous = mama->State();
  }
  // Without this the loop could pass having checked no arrival at all.
  EXPECT_GE(arrivals, 3);

  mama->GoToBed();
  // Stops as soon as she sleeps, or after about 2400 steps; the next check tells the two apart.
  for (int i = 0; i < int(40.0f / kDt) && !mama->IsAsleep(); ++i) world.StepWith(kDt, kDt);
  EXPECT_TRUE(mama->IsAsleep());
  EXPECT_LT(engine::math::Distance(mama->GetTransform().Position(), mama->Bed()->Position()), 0.8f);
}

}  // namespace
