/*
 * Drives the director through its static Play and reads the outcome from its child objects, its
 * live and idle counts and the clips that were played. A cue may have an effect, sounds, both or
 * neither. Effects are children of the director; they count as live until their particles die out
 * or their lifetime in game time ends, and then wait inactive for reuse. Tests therefore step the
 * world by known amounts before they compare counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/GameplayVfxDirector.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/scenefx/ParticleSystem.h"
#include "tests/core/EffectsTestWorld.h"

namespace {

using Quillmere::Recovered::GameplayVfxCue;
using Quillmere::Recovered::GameplayVfxDirector;

// A looping effect that never dies out, scaled 2 in its template.
constexpr const char* kForever = R"({"name": "Forever", "scale": [2, 2, 2],
    "components": [{"type": "ParticleSystem", "fields": {"looping": true, "rateOverTime": 20}}]})";
// A one-shot burst that is over after 0.3 s. Its inactive child never plays, and must not keep
// the effect from being recycled.
constexpr const char* kQuick = R"({"name": "Quick",
    "components": [{"type": "ParticleSystem", "fields": {"looping": false, "duration": 0.1,
        "rateOverTime": 0, "bursts": [{"time": 0, "count": 5}], "startLifetime": [0.2, 0.2]}}],
    "children": [{"name": "Unused", "active": false,
        "components": [{"type": "ParticleSystem", "fields": {"looping": true}}]}]})";

// Each test gets its own data folder, world and sounds. The director is made by the test itself,
// as one test needs the state before any exists.
class DirectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data.Write("prefabs/vfx/Forever.json", kForever);
    data.Write("prefabs/vfx/Quick.json", kQuick);
  }

  GameplayVfxDirector& MakeDirector(const std::string& name = "Effects") {
    // Created inactive, so that the cue lists are filled before the director first becomes active.
    engine::GameObject& object = t.World().CreateObject(name, false);
    auto& director = object.AddComponent<GameplayVfxDirector>();
    // Each entry holds the cue, the template, a scale and a lifetime in seconds. The CoinGain
    // values lie below the least scale of 0.05 and the least lifetime of 0.5, so tests can see
    // both raised.
    director.cues = {{GameplayVfxCue::TreeHit, "vfx/Forever", 1, 1},
                     {GameplayVfxCue::WoodBurn, "vfx/Quick", 1, 5},
                     {GameplayVfxCue::CoinGain, "vfx/Forever", 0.01f, 0.2f},
                     {GameplayVfxCue::CoinGain, "vfx/Quick", 1, 5},  // a later match is ignored
                     {GameplayVfxCue::NewDay, "", 1, 5}};
    // The empty MamaHeal entry stands between two real ones to show that it is skipped without
    // ending the search for further sounds.
    director.cueSounds = {{GameplayVfxCue::TreeHit, {engine::AssetRef(&chop)}},
                          {GameplayVfxCue::MamaHeal, {engine::AssetRef(&chime)}},
                          {GameplayVfxCue::MamaHeal, {}},
                          {GameplayVfxCue::MamaHeal, {engine::AssetRef(&chop)}}};
    object.SetActive(true);
    return director;
  }
  // Recycled instances stay as inactive children, so the active flag tells shown effects from idle
  // ones. This gives a count independent of the director's own ActiveCount.
  size_t ActiveEffects(const GameplayVfxDirector& director) const {
    size_t n = 0;
    for (const engine::Transform* child : director.GetTransform().Children())
      n += child->GetGameObject().ActiveSelf();
    return n;
  }
  size_t PlayedCount(const std::string& clip) {
    size_t n = 0;
    for (const auto& r : t.Played()) n += r.clip == clip;
    return n;
  }

  // The order of these members matters: the data folder is set up before the world and removed
  // after it, and the two sounds are references into the world fixture, which must exist first.
  coretest::TempEffectData data;
  coretest::EffectsTestWorld t;
  Quillmere::AudioEvent& chop = t.Sound("chop", 0.3f);
  Quillmere::AudioEvent& chime = t.Sound("chime", 0.3f);
};

TEST_F(DirectorTest, ACueShowsItsTemplateAtThePointUnturnedAndScaled) {
  GameplayVfxDirector& director = MakeDirector();
  // Turns the director so that an effect which inherited its rotation would fail the check below.
  director.GetTransform().SetEulerAngles({0, 90, 0});
  GameplayVfxDirector::Play(GameplayVfxCue::CoinGain, {3, 1, -2});
  ASSERT_EQ(director.GetTransform().ChildCount(), 1u);
  const engine::Transform& effect = *director.GetTransform().GetChild(0);
  EXPECT_EQ(effect.GetGameObject().Name(), "Forever") << "the first CoinGain entry wins";
  EXPECT_LT(glm::distance(effect.Position(), engine::Vec3(3, 1, -2)), 1e-5f);
  // A quaternion and its negative are the same rotation, hence the absolute value of the dot
  // product.
  EXPECT_GT(std::abs(glm::dot(effect.Rotation(), engine::Quat(1, 0, 0, 0))), 0.99999f)
      << "no rotation, whatever the director's";
  // The authored scale 0.01 is raised to 0.05, and 2 x 0.05 = 0.1; without the lower limit it
  // would be 0.02.
  EXPECT_LT(glm::distance(effect.LocalScale(), engine::Vec3(0.1f)), 1e-6f)
      << "template scale 2 times the least scale 0.05";
  const auto* system = effect.GetGameObject().GetComponent<engine::ParticleSystem>();
  EXPECT_TRUE(system->IsPlaying());
  EXPECT_EQ(director.ActiveCount(), 1);

  GameplayVfxDirector::Play(GameplayVfxCue::NewDay, {});  // an empty template shows nothing
  GameplayVfxDirector::Play(GameplayVfxCue::PupFed, {});  // nor does a cue without an entry
  EXPECT_EQ(director.GetTransform().ChildCount(), 1u);
  EXPECT_EQ(director.ActiveCount(), 1);
}

TEST_F(DirectorTest, CueSoundsPlayInOrderAtThePointEvenWithoutAnEffect) {
  MakeDirector();
  // MamaHeal has sounds but no effect entry, so sounds must not depend on a template being found.
  GameplayVfxDirector::Play(GameplayVfxCue::MamaHeal, {1, 2, 3});
  t.Step();
  ASSERT_EQ(t.Played().size(), 2u);
  EXPECT_EQ(t.Played()[0].clip, "chime");
  EXPECT_EQ(t.Played()[1].clip, "chop");
}

TEST_F(DirectorTest, TheTwentyFifthLiveEffectOnlySoundsUntilOneIsRecycled) {
  GameplayVfxDirector& director = MakeDirector();
  // The 25 plays span 25 steps of 0.02 s, or 0.5 s, which is less than the TreeHit lifetime of 1
  // s, so no effect ends inside the loop.
  for (int i = 0; i < 25; ++i) {
    GameplayVfxDirector::Play(GameplayVfxCue::TreeHit, {float(i), 0, 0});
    t.Step();
  }
  EXPECT_EQ(director.ActiveCount(), 24);
  EXPECT_EQ(ActiveEffects(director), 24u);
  EXPECT_EQ(PlayedCount("chop"), 25u) << "the 25th still plays its sound";

  // The limit of 200 frames makes a director that never recycles fail instead of hanging the test.
  // When the count drops, the first condition ends the loop before the increment, so frames equals
  // the steps run.
  int frames = 0;
  while (director.ActiveCount() == 24 && frames++ < 200) t.Step();
  EXPECT_EQ(director.ActiveCount(), 23);
  // About 0.5 s of the first effect's second has passed already, so roughly 25 more steps are due;
  // the tolerance of 0.05 s allows for two steps either way.
  EXPECT_NEAR(frames * coretest::EffectsTestWorld::kDt, 1 - 24 * 0.02f, 0.05f)
      << "the first one went after its second of game time";
  GameplayVfxDirector::Play(GameplayVfxCue::TreeHit, {});
  EXPECT_EQ(director.ActiveCount(), 24);
  EXPECT_EQ(director.GetTransform().ChildCount(), 24u) << "the recycled instance came back";
  EXPECT_EQ(director.IdleCount("vfx/Forever"), 0u);
}

TEST_F(DirectorTest, TheLiveCountFollowsTheEffectsAliveWhenTheDirectorIsDeactivated) {
  GameplayVfxDirector& director = MakeDirector();
  // Fills the limit of 24 live effects, so a count left stale by the deactivation would block
  // every later effect.
  for (int i = 0; i < 24; ++i) GameplayVfxDirector::Play(GameplayVfxCue::TreeHit, {});
  director.GetGameObject().SetActive(false);
  EXPECT_EQ(director.ActiveCount(), 0) << "an inactive director's effects are not alive";
  EXPECT_EQ(ActiveEffects(director), 0u);
  // More plays than the limit: had they been counted while nothing shows, the play after
  // reactivation would find no room.
  for (int i = 0; i < 30; ++i) GameplayVfxDirector::Play(GameplayVfxCue::TreeHit, {});
  t.Step();
  EXPECT_EQ(director.ActiveCount(), 0) << "nothing shows, so nothing is counted";

  director.GetGameObject().SetActive(true);
  GameplayVfxDirector::Play(GameplayVfxCue::TreeHit, {});
  EXPECT_EQ(director.ActiveCount(), 1);
  EXPECT_EQ(ActiveEffects(director), 1u) << "particles show again";
  // Disabling the component alone, with its object still active, must clear the count as well.
  director.SetEnabled(false);
  EXPECT_EQ(director.ActiveCount(), 0);
}

TEST_F(DirectorTest, RecyclingCountsGameTimeAndWaitsWhilePaused) {
  GameplayVfxDirector& director = MakeDirector();
  GameplayVfxDirector::Play(GameplayVfxCue::CoinGain, {});  // never dies; lifetime 0.2 -> 0.5
  GameplayVfxDirector::Play(GameplayVfxCue::WoodBurn, {});  // dies out after 0.3 s
  // Two seconds of real time pass with a scaled step of 0, longer than either effect would last in
  // game time.
  t.StepFor(2, /*timeScale=*/0);
  EXPECT_EQ(director.ActiveCount(), 2) << "nothing moves while the game is paused";

  // WoodBurn has a lifetime of 5 s, yet its effect goes after about 0.3 s because its particles
  // are dead: the lifetime is an upper bound. The looping effect at 0.4 s has not reached its 0.5
  // s.
  t.StepFor(0.4f);
  EXPECT_EQ(director.ActiveCount(), 1) << "the burst went once its particles died";
  EXPECT_EQ(director.IdleCount("vfx/Quick"), 1u);
  t.StepFor(0.04f);
  EXPECT_EQ(director.ActiveCount(), 1) << "0.44 s of game time: still showing";
  // Brings the total to 0.56 s of game time, past the raised lifetime of 0.5 s.
  t.StepFor(0.12f);
  EXPECT_EQ(director.ActiveCount(), 0) << "recycled after the least lifetime of 0.5 s";
  EXPECT_EQ(director.IdleCount("vfx/Forever"), 1u);
  EXPECT_EQ(ActiveEffects(director), 0u);
  // Child 0 is the looping CoinGain effect, as it was played first. It still had live particles
  // when its time ran out, so a count of 0 shows that recycling cleared them.
  const auto* system =
      director.GetTransform().GetChild(0)->GetGameObject().GetComponent<engine::ParticleSystem>();
  EXPECT_EQ(system->ParticleCount(), 0) << "cleared on the way back";
}

TEST_F(DirectorTest, IdleInstancesBeyondTheCacheAreDestroyed) {
  GameplayVfxDirector& director = MakeDirector();
  // No step runs between the plays, so none can reuse an earlier instance and seven separate ones
  // are made. All die out together within the 0.5 s below, and the cache keeps six.
  for (int i = 0; i < 7; ++i) GameplayVfxDirector::Play(GameplayVfxCue::WoodBurn, {});
  t.StepFor(0.5f);
  EXPECT_EQ(director.ActiveCount(), 0);
  EXPECT_EQ(director.IdleCount("vfx/Quick"), 6u);
  EXPECT_EQ(director.GetTransform().ChildCount(), 6u) << "the seventh went";
}

TEST_F(DirectorTest, OnlyTheFirstDirectorPlaysAndNoneMeansSilence) {
  GameplayVfxDirector::Play(GameplayVfxCue::TreeHit, {});
  t.Step();
  EXPECT_TRUE(t.Played().empty()) << "no director: not even a sound";

  GameplayVfxDirector& first = MakeDirector("First");
  GameplayVfxDirector& second = MakeDirector("Second");
  // The second director finds the place taken and disables itself; static plays keep going to the
  // first.
  EXPECT_FALSE(second.Enabled());
  EXPECT_EQ(GameplayVfxDirector::Instance(), &first);
  GameplayVfxDirector::Play(GameplayVfxCue::TreeHit, {});
  EXPECT_EQ(first.ActiveCount(), 1);
  EXPECT_EQ(second.GetTransform().ChildCount(), 0u);

  // The second director's object still exists after this, but it does not take over as the
  // instance.
  t.World().Destroy(first.GetGameObject());
  t.Step();
  EXPECT_EQ(GameplayVfxDirector::Instance(), nullptr) << "the second stays out of use";
}

TEST_F(DirectorTest, EveryCueHasANamedOperationForScripts) {
  GameplayVfxDirector& director = MakeDirector();
  EXPECT_TRUE(engine::TypeRegistry::Call(director, "PlayWoodBurn"));
  EXPECT_EQ(director.ActiveCount(), 1);
  // Cues without an effect or sound must still have their operation, so success here means that
  // the name was found, not that something showed. The operation name is "Play" plus the cue name,
  // which ties the registered names to the enum names.
  for (GameplayVfxCue cue : Quillmere::Recovered::AllGameplayVfxCues())
    EXPECT_TRUE(engine::TypeRegistry::Call(
        director, "Play" + std::string(Quillmere::Recovered::GameplayVfxCueName(cue))));
  // A new cue has to be added to this count as well as given an operation.
  EXPECT_EQ(Quillmere::Recovered::AllGameplayVfxCues().size(), 15u);
  EXPECT_EQ(Quillmere::Recovered::GameplayVfxCueName(GameplayVfxCue::HouseBuilt), "HouseBuilt");
}

}  // namespace
