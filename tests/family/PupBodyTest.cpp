// The pup's body as the shipped prefab builds it: the wolf rig under "VisualSlot", the head icon,
// the voice and the badge. Pups here are real "Pup" prefab instances in a small family world
// without Mama (so they stand still unless a test moves them) and without a navigation mesh (so
// the distance covered each frame is their ground speed).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/AudioEvent.h"
#include "core/Sfx.h"
#include "core/SfxLibrary.h"
#include "family/PupBody.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/scenefx/Sprite.h"
#include "platform/scenefx/SpriteRenderer.h"
#include "platform/scenefx/TextLabel.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/family/FamilyTestScene.h"

namespace familytest {
namespace {

using Bone = ProceduralCharacterAnimator::Bone;

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr float kPhaseWrap = 2 * kTwoPi;  // the rig keeps its phase in [0, 4 pi)

float PhaseStep(float before, float after) {
  const float d = std::fmod(after - before + kPhaseWrap, kPhaseWrap);
  return d;
}

// Roll about the pose root's own forward axis, in degrees, for a rotation that is only a roll.
float RollOf(const engine::Quat& q) {
  return engine::math::SignedAngle(engine::Vec3Right, engine::math::Rotate(q, engine::Vec3Right),
                                   engine::Vec3Forward);
}

class PupBodyScene {
 public:
  explicit PupBodyScene(int count = 1)
      : scene({.poolSize = 0, .navMesh = false, .withMama = false}) {
    engine::GameObject& holder = scene.world.CreateObject("Pool", false);
    for (int i = 0; i < count; ++i) {
      engine::GameObject* go = scene.world.Instantiate("Pup", &holder.GetTransform());
      go->SetActive(false);  // waits in the pool, as the scene's entries do
      go->GetTransform().SetPosition(Vec3(2.0f * i, 0, -5));
      PupRuntimeActor* pup = go->GetComponent<PupRuntimeActor>();
      pup->family = scene.family;
      scene.pool->entries.push_back(pup);
      pups.push_back(pup);
    }
    holder.SetActive(true);
    scene.family->foodIcon = engine::Assets::Load<engine::Sprite>("icons/food");
    scene.family->coldIcon = engine::Assets::Load<engine::Sprite>("icons/cold");
    scene.family->zzzIcon = engine::Assets::Load<engine::Sprite>("icons/sleep");
    scene.family->happyIcon = engine::Assets::Load<engine::Sprite>("icons/happy");
    scene.family->angryIcon = engine::Assets::Load<engine::Sprite>("icons/angry");
    scene.gameConfig->startPups = count;
    scene.family->Initialize();
  }

  PupRuntimeActor& Pup(int i = 0) const { return *pups[size_t(i)]; }
  PupBody& Body(int i = 0) const { return *Pup(i).GetGameObject().GetComponent<PupBody>(); }
  ProceduralCharacterAnimator& Rig(int i = 0) const { return *Pup(i).RigAnimator(); }
  engine::Transform& PoseRoot(int i = 0) const { return *Pup(i).PoseRoot(); }
  void Frame(float dt = kDt) { scene.world.StepWith(dt, dt); }
  void Step(float seconds, float dt = kDt) {
    for (int n = int(seconds / dt + 0.5f); n > 0; --n) Frame(dt);
  }
  // Moves the pup `speed` metres a second along x for `seconds`.
  void Walk(PupRuntimeActor& pup, float speed, float seconds, float dt = kDt) {
    for (int n = int(seconds / dt + 0.5f); n > 0; --n) {
      engine::Transform& t = pup.GetTransform();
      t.SetPosition(t.Position() + Vec3(speed * dt, 0, 0));
      Frame(dt);
    }
  }
  // In bed where it stands: a pup that has arrived falls asleep in the same frame step.
  void Sleep(PupRuntimeActor& pup) { pup.GoToSleep(pup.GetTransform().Position(), true); }

  FamilyTestScene scene;
  std::vector<PupRuntimeActor*> pups;
};

// ---------------------------------------------------------------- the prefab

TEST(PupBodyTest, ThePrefabWiresTheRigTheIconTheVoiceAndTheBadge) {
  PupBodyScene s;
  PupRuntimeActor& pup = s.Pup();
  ASSERT_NE(pup.Visual(), nullptr);
  EXPECT_FLOAT_EQ(pup.Visual()->height, 0.45f);
  EXPECT_FLOAT_EQ(pup.PoseUnit(), 0.45f);
  ASSERT_NE(pup.RigAnimator(), nullptr);
  EXPECT_EQ(&pup.RigAnimator()->GetTransform(), pup.PoseRoot());
  ASSERT_NE(pup.NeedSprite(), nullptr);
  EXPECT_EQ(&pup.NeedSprite()->GetGameObject(), pup.NeedIcon());
  ASSERT_NE(pup.Voice(), nullptr);
  EXPECT_EQ(pup.Voice()->outputAudioMixerGroup.Name(), "Voices");
  ASSERT_NE(pup.MultiplierBadge(), nullptr);
  EXPECT_FALSE(pup.MultiplierBadge()->Enabled());
  s.Frame();
  for (int bone = 0; bone < ProceduralCharacterAnimator::kBoneCount; ++bone)
    EXPECT_NE(s.Rig().BoneAt(bone), nullptr)
        << ProceduralCharacterAnimator::kBoneNames[size_t(bone)];
  ASSERT_NE(s.Rig().ChestBone(), nullptr);  // the pup breathes
}

// ---------------------------------------------------------------- walking

TEST(PupBodyTest, WalkAmountAndCadenceFollowTheGroundSpeed) {
  struct Case {
    float speed;  // m/s
    float animSpeed;
    float cadence;
    float walk;
  };
  // Default stride 0.4 m/s, cadence cap 3.2; below 0.08 m/s a pup with no destination stands.
  const Case cases[] = {{1.2f, 3.0f, 3.0f, 1.0f},
                        {2.0f, 5.0f, 3.2f, 1.0f},
                        {0.2f, 0.5f, 1.0f, 0.5f},
                        {0.05f, 0.0f, 1.0f, 0.0f}};
  for (const Case& c : cases) {
    PupBodyScene s;
    PupRuntimeActor& pup = s.Pup();
    s.Walk(pup, c.speed, 2.0f);
    EXPECT_NEAR(s.Body().AnimSpeed(), c.animSpeed, 1e-3f) << c.speed;
    EXPECT_NEAR(s.Rig().CadenceScale(), c.cadence, 1e-3f) << c.speed;

    // The bob phase and the rig's step phase run at the rates the walk amount gives them.
    const float gait = s.Body().Gait();
    const float phase = s.Rig().Phase();
    s.Walk(pup, c.speed, kDt);
    EXPECT_NEAR((s.Body().Gait() - gait) / kDt, 11 * c.walk + 2, 1e-2f) << c.speed;
    const float stepRate = c.cadence * std::max(0.15f, std::sqrt(c.walk)) * 9.0f;  // style 0
    EXPECT_NEAR(PhaseStep(phase, s.Rig().Phase()) / kDt, stepRate, 2e-2f) << c.speed;
  }
}

TEST(PupBodyTest, APupThatStopsSlowsItsStepsAtTheBlendRateAndKeepsBobbingSlowly) {
  PupBodyScene s;
  const float dt = 0.01f;
  s.Walk(s.Pup(), 1.2f, 2.0f, dt);
  ASSERT_NEAR(s.Body().AnimSpeed(), 3.0f, 1e-3f);
  s.Frame(dt);  // a tenth of the gap each frame at 100 frames a second
  EXPECT_NEAR(s.Body().AnimSpeed(), 2.7f, 1e-3f);
  s.Frame(dt);
  EXPECT_NEAR(s.Body().AnimSpeed(), 2.43f, 1e-3f);
  s.Step(3.0f, dt);
  EXPECT_LT(s.Body().AnimSpeed(), 1e-3f);
  EXPECT_FLOAT_EQ(s.Rig().CadenceScale(), 1.0f);
  const float gait = s.Body().Gait();
  s.Step(1.0f, dt);
  EXPECT_NEAR(s.Body().Gait() - gait, 2.0f, 0.01f);
}

TEST(PupBodyTest, AWalkingPupBobsByTheWalkAmountOfItsBobHeight) {
  PupBodyScene s;
  float highest = -1, lowest = 1;
  s.Walk(s.Pup(), 1.2f, 1.0f);
  for (int i = 0; i < 120; ++i) {
    s.Walk(s.Pup(), 1.2f, kDt);
    highest = std::max(highest, s.PoseRoot().LocalPosition().y);
    lowest = std::min(lowest, s.PoseRoot().LocalPosition().y);
  }
  EXPECT_GT(highest, 0.005f);  // eased towards 0.01 |sin gait|
  EXPECT_LE(highest, 0.01f);
  EXPECT_GE(lowest, 0.0f);
  EXPECT_NEAR(RollOf(s.PoseRoot().LocalRotation()), 0.0f, 1e-3f);
}

// ---------------------------------------------------------------- fixed poses

TEST(PupBodyTest, SleepingCoweringAndStandingPoses) {
  struct Case {
    const char* what;
    float height;  // pose root offset once settled
    float roll;    // degrees about its own forward axis
    float legs;    // upper legs from their rest rotation
    float arms;
  };
  const Case cases[] = {{"asleep", 0.0148666f, 65, 18, 30},
                        {"cowering", -0.08f, 0, 48, 0},  // sitting: upper legs bent
                        {"standing", 0, 0, 0, 0}};
  for (const Case& c : cases) {
    PupBodyScene s;
    PupRuntimeActor& pup = s.Pup();
    s.Frame();
    std::vector<engine::Quat> rest;
    for (int b = 0; b < ProceduralCharacterAnimator::kBoneCount; ++b)
      rest.push_back(s.Rig().BoneAt(b)->LocalRotation());
    const std::string what = c.what;
    if (what == "asleep") s.Sleep(pup);
    if (what == "cowering") pup.Cower(100);

    s.Frame();  // eases in at rate 9: 0.15 of the way in a 60th of a second
    EXPECT_NEAR(s.PoseRoot().LocalPosition().y, 0.15f * c.height, 1e-5f) << c.what;
    EXPECT_NEAR(RollOf(s.PoseRoot().LocalRotation()), 0.15f * c.roll, 0.01f) << c.what;
    s.Step(3.0f);
    EXPECT_NEAR(s.PoseRoot().LocalPosition().y, c.height, 1e-5f) << c.what;
    EXPECT_NEAR(RollOf(s.PoseRoot().LocalRotation()), c.roll, 0.01f) << c.what;
    EXPECT_NEAR(
        engine::math::Angle(rest[Bone::kLeftLeg], s.Rig().BoneAt(Bone::kLeftLeg)->LocalRotation()),
        c.legs, 0.05f)
        << c.what;
    // A sitting pup's front legs keep their walk swing, which is none while it stands still.
    EXPECT_NEAR(
        engine::math::Angle(rest[Bone::kLeftArm], s.Rig().BoneAt(Bone::kLeftArm)->LocalRotation()),
        c.arms, 0.05f)
        << c.what;

    // Leaving the family puts the body straight back into its rest pose.
    s.scene.pool->Release(&pup);
    EXPECT_FLOAT_EQ(s.PoseRoot().LocalPosition().y, 0.0f) << c.what;
    EXPECT_NEAR(RollOf(s.PoseRoot().LocalRotation()), 0.0f, 1e-4f) << c.what;
  }
}

TEST(PupBodyTest, ACarriedPupBobsAndSwaysAndAnInspectedOneByFortyPercent) {
  struct Case {
    bool inspected;
    float w;
  };
  for (const Case c : {Case{false, 1.0f}, Case{true, 0.4f}}) {
    PupBodyScene s;
    PupRuntimeActor& pup = s.Pup();
    engine::Transform& socket = s.scene.world.CreateObject("Hand").GetTransform();
    socket.SetPosition(Vec3(0, 1.4f, 0));
    if (c.inspected)
      pup.BeginInspect(&socket);
    else
      pup.PickUp(&socket, Vec3(0.0f), 1.0f);
    // At 0.2 s a frame the pose snaps to its target (rate 9 x 0.2 > 1), which shows the target.
    float highest = 0;
    for (int i = 0; i < 40; ++i) {
      const float phase = s.Rig().Phase();
      s.Frame(0.2f);
      const float t = engine::Time::Now() * 6 + pup.Seed();
      const float y = s.PoseRoot().LocalPosition().y;
      EXPECT_NEAR(y, c.w * 0.45f * 0.035f * std::abs(std::sin(t)), 1e-5f) << c.w;
      EXPECT_NEAR(RollOf(s.PoseRoot().LocalRotation()), c.w * 7 * std::sin(t / 2), 0.01f) << c.w;
      // The legs paddle at the walk amount of the leg kick.
      EXPECT_NEAR(PhaseStep(phase, s.Rig().Phase()), std::sqrt(c.w * 0.35f) * 9 * 0.2f, 1e-3f);
      highest = std::max(highest, y);
    }
    EXPECT_GT(highest, 0.9f * c.w * 0.45f * 0.035f) << c.w;
  }
}

TEST(PupBodyTest, JoySwingsThreeTimesWhileItsAmplitudeFadesAndFollowsAtRateTwenty) {
  PupBodyScene s;
  PupRuntimeActor& pup = s.Pup();
  s.Frame();
  pup.Cheer(0.1f);
  EXPECT_FLOAT_EQ(s.Body().JoyDuration(), 0.6f);
  const float dt = 0.05f;  // rate 20 x 0.05 = 1: the pose shows its target
  int signChanges = 0;
  float previousRoll = 0;
  for (int i = 0; i < 11; ++i) {
    s.Frame(dt);
    const float k = s.Body().JoyTimer() / 0.6f;
    const float swing = std::sin((1 - k) * 3 * std::numbers::pi_v<float>);
    EXPECT_NEAR(s.PoseRoot().LocalPosition().y, k * 0.45f * 0.12f * std::abs(swing), 1e-5f) << i;
    const float roll = RollOf(s.PoseRoot().LocalRotation());
    EXPECT_NEAR(roll, k * 14 * swing, 0.02f) << i;
    if (std::abs(roll) < 0.05f) continue;  // passing through the middle
    if (roll * previousRoll < 0) ++signChanges;
    previousRoll = roll;
  }
  EXPECT_EQ(signChanges, 2);  // left, right, left
  s.Frame(dt);
  EXPECT_FLOAT_EQ(s.Body().JoyTimer(), 0.0f);

  pup.PlayJoy(0.0f);  // the shortest joy still plays
  EXPECT_FLOAT_EQ(s.Body().JoyTimer(), 0.05f);
  EXPECT_FLOAT_EQ(s.Body().JoyDuration(), 0.05f);
}

// ---------------------------------------------------------------- gait tuning

TEST(PupBodyTest, TheGaitIsAppliedAgainOnlyWhenItsTuningIsAnnouncedOrAssigned) {
  PupBodyScene s(2);
  s.Frame();
  EXPECT_FLOAT_EQ(s.Rig(0).stepFrequency, PupConfig::Shared().stepFrequency);
  EXPECT_FLOAT_EQ(s.Rig(0).legSwing, PupConfig::Shared().legSwing);
  EXPECT_FLOAT_EQ(s.Rig(0).armSwing, PupConfig::Shared().armSwing);

  PupConfig& tuning = engine::Assets::Create<PupConfig>("test/pup-body-gait");
  tuning.stepFrequency = 12;
  for (int i = 0; i < 2; ++i) s.Pup(i).SetConfig(&tuning);
  s.Frame();
  for (int i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(s.Rig(i).stepFrequency, 12.0f) << i;

  tuning.legSwing = 40;  // edited, not yet announced
  s.Frame();
  EXPECT_FLOAT_EQ(s.Rig(0).legSwing, 27.0f);
  tuning.NotifyChanged();  // reaches every pup with the next pose step
  s.Frame();
  for (int i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(s.Rig(i).legSwing, 40.0f) << i;

  tuning.armSwing = 33;
  s.Pup(0).SetConfig(&tuning);  // assigning the same record again forces it
  s.Frame();
  EXPECT_FLOAT_EQ(s.Rig(0).armSwing, 33.0f);
  EXPECT_FLOAT_EQ(s.Rig(1).armSwing, 21.0f);

  tuning.stepFrequency = -3;  // a negative rate stands the walk cycle still
  tuning.NotifyChanged();
  s.Frame();
  EXPECT_FLOAT_EQ(s.Rig(0).stepFrequency, 0.0f);
  engine::Assets::Unload("test/pup-body-gait");
  s.Frame();  // an unloaded record falls back to the shared one
  EXPECT_FLOAT_EQ(s.Rig(0).stepFrequency, PupConfig::Shared().stepFrequency);
}

// ---------------------------------------------------------------- head icon

TEST(PupBodyTest, TheHeadIconShowsTheMostPressingNeed) {
  struct Case {
    const char* what;
    bool asleep;
    bool warm;
    float hunger, happiness, health;
    bool fed;
    const char* icon;  // "" for hidden
  };
  const Case cases[] = {
      {"asleep, cold and hungry", true, false, 0.9f, 0.2f, 0.1f, false, "icons/sleep"},
      {"cold", false, false, 0.1f, 0.9f, 1, true, "icons/cold"},
      {"warm, unhappy and unfed", false, true, 0.9f, 0.49f, 1, false, "icons/angry"},
      {"warm, weak and fed", false, true, 0.1f, 0.9f, 0.29f, true, "icons/angry"},
      {"warm, happy, unfed", false, true, 0.1f, 0.9f, 1, false, "icons/food"},
      {"fed and hungry again", false, true, 0.66f, 0.9f, 1, true, "icons/food"},
      {"fed, warm and happy", false, true, 0.1f, 0.5f, 0.3f, true, "icons/happy"},
  };
  for (const Case& c : cases) {
    PupBodyScene s;
    PupRuntimeActor& pup = s.Pup();
    pup.NeedSprite()->color = engine::Color(1, 0, 0, 0.5f);
    if (c.asleep) s.Sleep(pup);
    s.Frame();
    pup.SetWarm(c.warm);
    pup.RestoreNeeds(c.hunger, c.happiness, c.health, c.fed);  // refreshes at once
    const engine::Sprite* shown = pup.NeedSprite()->sprite.Get();
    EXPECT_EQ(shown, engine::Assets::Load<engine::Sprite>(c.icon)) << c.what;
    EXPECT_TRUE(pup.NeedIcon()->ActiveSelf()) << c.what;
    EXPECT_EQ(pup.NeedSprite()->color, engine::Color(1, 1, 1, 1)) << c.what;
  }
}

TEST(PupBodyTest, TheIconFollowsTheNeedsEveryFrameAndHidesWithoutAPicture) {
  PupBodyScene s;
  PupRuntimeActor& pup = s.Pup();
  s.Frame();
  const engine::Sprite* food = engine::Assets::Load<engine::Sprite>("icons/food");
  EXPECT_EQ(pup.NeedSprite()->sprite.Get(), food);  // a new pup is unfed
  pup.Feed(false);
  EXPECT_EQ(pup.NeedSprite()->sprite.Get(), engine::Assets::Load<engine::Sprite>("icons/happy"));
  // Hunger creeps back; at 0.65 the pup asks for food again.
  s.scene.familyConfig->pupHungerPerSecond = 0.1f;
  s.Step(6.0f);
  EXPECT_EQ(pup.NeedSprite()->sprite.Get(), engine::Assets::Load<engine::Sprite>("icons/happy"));
  s.Step(1.0f);
  EXPECT_EQ(pup.NeedSprite()->sprite.Get(), food);

  s.scene.family->foodIcon = nullptr;  // an empty slot hides the icon
  s.Frame();
  EXPECT_FALSE(pup.NeedIcon()->ActiveSelf());
  EXPECT_EQ(pup.NeedSprite()->sprite.Get(), nullptr);

  s.scene.pool->Release(&pup);
  EXPECT_FALSE(pup.NeedIcon()->ActiveSelf());
}

// ---------------------------------------------------------------- voice and badge

class PupVoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Sfx::ResetStaticState();
    prefs = std::filesystem::temp_directory_path() /
            ("bw-pup-voice-" + std::to_string(::getpid()) + ".sqlite");
    engine::PlayerPrefs::Open(prefs);
    engine::PlayerPrefs::DeleteAll();
    scene = std::make_unique<PupBodyScene>();
    scene->Frame();
  }
  void TearDown() override {
    scene.reset();
    for (const std::string& n : assets) engine::Assets::Unload(n);
    Sfx::ResetStaticState();
    engine::PlayerPrefs::Close();
    std::filesystem::remove(prefs);
  }
  std::vector<engine::AudioPlayRecord> Heard() {
    scene->Frame();  // the audio system hands the frame's sounds to the device
    auto* device = scene->scene.world.GetSystem<engine::AudioSystem>().GetNullDevice();
    std::vector<engine::AudioPlayRecord> heard = device->Played();
    device->ClearPlayed();
    return heard;
  }
  AudioEvent& Sound(const std::string& name) {
    assets.push_back("test/pup-voice-" + name);
    return engine::Assets::Create<AudioEvent>(assets.back());
  }

  std::filesystem::path prefs;
  std::unique_ptr<PupBodyScene> scene;
  std::vector<std::string> assets;
};

TEST_F(PupVoiceTest, ASoundPlaysOnThePupsOwnVoiceWithItsSettings) {
  PupRuntimeActor& pup = scene->Pup();
  const AudioEvent& yip = *engine::Assets::Load<AudioEvent>("sfx/pupYip");
  pup.PlaySound(&yip);
  pup.PlaySound(&yip);  // overlaps the first
  const auto heard = Heard();
  ASSERT_EQ(heard.size(), 2u);
  for (const auto& r : heard) {
    EXPECT_EQ(r.clip.rfind("pup_yip_", 0), 0u) << r.clip;
    EXPECT_EQ(r.group, "Voices");
    EXPECT_TRUE(r.oneShot);
    EXPECT_FLOAT_EQ(r.spatialBlend, yip.spatial ? 1.0f : 0.0f);
    EXPECT_FLOAT_EQ(r.volumeScale, std::clamp(yip.volume, 0.0f, 1.0f));
  }

  // Out-of-range settings: pitch bounds in either order and at least 0.1, distances kept apart,
  // the level clamped, a flat sound flat.
  AudioEvent& odd = Sound("odd");
  odd.clips.emplace_back(engine::Assets::Load<engine::AudioClip>("audio/pup_yip_01"));
  odd.pitchRange = engine::Vec2(1.3f, 0.02f);
  odd.minDistance = 0;
  odd.maxDistance = 0;
  odd.volume = 1.7f;
  odd.spatial = false;
  for (int i = 0; i < 20; ++i) pup.PlaySound(&odd);
  for (const auto& r : Heard()) {
    EXPECT_GE(r.pitch, 0.1f);
    EXPECT_LE(r.pitch, 1.3f);
    EXPECT_FLOAT_EQ(r.volumeScale, 1.0f);
    EXPECT_FLOAT_EQ(r.spatialBlend, 0.0f);
  }
  EXPECT_FLOAT_EQ(pup.Voice()->minDistance, 0.1f);
  EXPECT_NEAR(pup.Voice()->maxDistance, 0.2f, 1e-6f);

  AudioEvent& silent = Sound("silent");
  silent.clips.emplace_back();  // an empty entry plays nothing
  pup.PlaySound(&silent);
  pup.PlaySound(nullptr);
  EXPECT_TRUE(Heard().empty());
}

TEST_F(PupVoiceTest, ChatterSuitsTheStateAndTheVoiceStaysSilentWithSoundSwitchedOff) {
  PupRuntimeActor& pup = scene->Pup();
  const SfxLibrary& bank = *engine::Assets::Load<SfxLibrary>("SfxLibrary");
  struct Case {
    const char* what;
    const char* clipPrefix;
  };
  for (const Case c :
       {Case{"awake", "pup_chirp_"}, Case{"eating", "eat_munch_"}, Case{"asleep", "pup_snore_"}}) {
    const std::string what = c.what;
    if (what == "eating") pup.Feed(false);
    if (what == "asleep") {
      scene->Sleep(pup);
      scene->Frame();
    }
    pup.PlayAmbient(&bank);
    const auto heard = Heard();
    ASSERT_EQ(heard.size(), 1u) << c.what;
    EXPECT_EQ(heard[0].clip.rfind(c.clipPrefix, 0), 0u) << c.what << ": " << heard[0].clip;
  }

  engine::PlayerPrefs::SetInt("SoundEnabled", 0);
  pup.PlayAmbient(&bank);
  pup.PlaySound(bank.pupYip.Get());
  pup.PlayAmbient(nullptr);
  EXPECT_TRUE(Heard().empty());
  engine::PlayerPrefs::SetInt("SoundEnabled", 1);
  pup.PlaySound(bank.pupYip.Get());
  EXPECT_EQ(Heard().size(), 1u);
}

TEST(PupBadgeTest, TheBadgeShowsTheNameWhileHighlightedOrSimplyPup) {
  PupBodyScene s;
  PupRuntimeActor& pup = s.Pup();
  engine::TextLabel& badge = *pup.MultiplierBadge();
  pup.SetName("Bramble");
  pup.SetHighlighted(true);
  EXPECT_TRUE(badge.Enabled());
  EXPECT_EQ(badge.text, "Bramble");
  pup.SetHighlighted(false);
  EXPECT_FALSE(badge.Enabled());
  ASSERT_TRUE(engine::TypeRegistry::Call(pup, "ShowBadge"));  // as a scripted run calls it
  EXPECT_TRUE(badge.Enabled());
  EXPECT_EQ(badge.text, "Pup");
  pup.SetName("   ");  // the object's name again
  pup.SetHighlighted(true);
  EXPECT_EQ(badge.text, pup.GetGameObject().Name());
}

}  // namespace
}  // namespace familytest
