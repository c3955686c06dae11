/*
 * Plays sounds through a pooled sound service and checks which are accepted, which voice they get
 * and with what pitch, volume and place. A play can be refused by the sound switch, an empty clip
 * list, the cooldown or the instance limit, and an accepted one stamps lastPlayTime. Voices are
 * created on demand up to twelve; after that the one furthest into its clip is taken over. The
 * pool is static state, so each test on it builds its own EffectsTestWorld, moves time with Step
 * or StepFor and reads the Played list after a step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/Sfx.h"
#include "core/SfxLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Camera.h"
#include "tests/core/EffectsTestWorld.h"

namespace {

using Quillmere::AudioEvent;
using Quillmere::Sfx;

// Created voices are children of the service's root in order of creation, so index 0 is the first
// one made. Nothing is checked on the way: a voice with that index has to exist already.
engine::AudioSource& Voice(int index) {
  return *Sfx::Root()->GetChild(size_t(index))->GetGameObject().GetComponent<engine::AudioSource>();
}

// The tag marks the camera as the main one, which is where flat and UI sounds are expected to be
// placed.
engine::Camera& AddMainCamera(engine::World& world, const engine::Vec3& at) {
  engine::GameObject& object = world.CreateObject("Main Camera");
  object.SetTag("MainCamera");
  object.GetTransform().SetPosition(at);
  return object.AddComponent<engine::Camera>();
}

TEST(Sfx, ACooldownRefusesOnRealTimeAndOnlyAcceptedPlaysMoveTheLastPlayTime) {
  coretest::EffectsTestWorld t;
  AudioEvent& chop = t.Sound("chop", 0.2f);
  chop.cooldown = 0.5f;
  engine::Log::Clear();

  Sfx::Play(&chop, {});
  const float first = engine::Time::RealNow();
  EXPECT_FLOAT_EQ(chop.lastPlayTime, first);
  t.StepFor(0.3f, /*timeScale=*/0);  // paused: real time still runs
  Sfx::Play(&chop, {});
  EXPECT_FLOAT_EQ(chop.lastPlayTime, first) << "refused 0.3 s after the first play";
  // Adds up to 0.52 s since the first play, just past the cooldown of 0.5 s. The refused play in
  // between did not restart the wait.
  t.StepFor(0.22f, 0);
  Sfx::Play(&chop, {});
  EXPECT_FLOAT_EQ(chop.lastPlayTime, engine::Time::RealNow()) << "0.5 s later, even while paused";
  t.Step();
  EXPECT_EQ(t.Played().size(), 2u);

  // Refusals before the cooldown check leave the time alone.
  AudioEvent& silent = t.Sound("unused");
  // Without clips there is nothing to play, and the refusal has to come before the time is
  // stamped.
  silent.clips.clear();
  Sfx::Play(&silent, {});
  EXPECT_EQ(silent.lastPlayTime, 0);
  Sfx::Play(nullptr, {});  // a missing sound is nothing, not a crash
  EXPECT_EQ(engine::Log::Entries().size(), 0u) << "every refusal is silent";
}

TEST(Sfx, AnInstanceLimitCountsOnlyVoicesStillPlayingTheSound) {
  coretest::EffectsTestWorld t;
  AudioEvent& creak = t.Sound("creak", 5);
  creak.maxInstances = 2;
  // The clips last 5 s, so both creaks are still playing half a second later when the third is
  // asked for.
  Sfx::Play(&creak, {});
  Sfx::Play(&creak, {});
  const float secondPlay = creak.lastPlayTime;
  t.StepFor(0.5f);
  Sfx::Play(&creak, {});
  EXPECT_FLOAT_EQ(creak.lastPlayTime, secondPlay) << "a third at once is refused";

  // Fill the other ten created voices; the creaks are furthest into their clips, so the next
  // sound steals the first creak's voice and only one creak is left playing.
  for (int i = 0; i < 10; ++i) Sfx::Play(&t.Sound("fill" + std::to_string(i), 5), {});
  // Two creaks and ten fillers use up the pool, which forces the next sound to take a voice over
  // instead of creating one.
  ASSERT_EQ(Sfx::CreatedCount(), Sfx::ExtraPoolSize);
  AudioEvent& thud = t.Sound("thud", 1);
  Sfx::Play(&thud, {});
  EXPECT_EQ(Sfx::PlayingEvent(Voice(0)), &thud);
  EXPECT_EQ(Sfx::PlayingEvent(Voice(1)), &creak);

  t.Step();
  // The limit is 2, and the stolen voice no longer counts as a creak although creak was played on
  // it earlier.
  Sfx::Play(&creak, {});
  EXPECT_FLOAT_EQ(creak.lastPlayTime, engine::Time::RealNow()) << "one instance left: accepted";
}

TEST(Sfx, PitchAndVolumeAreDrawnAndClamped) {
  struct Case {
    const char* what;
    engine::Vec2 pitchRange;
    float volume, volumeRandomDb, volumeScale;
    float pitchLow, pitchHigh, volumeLow, volumeHigh;
  };
  // Decibels to a linear factor: 10^(-6/20) is about 0.501, so a random attenuation of up to 6 dB
  // at volume 1 gives volumes between 0.501 and 1.
  const float minus6Db = std::pow(10.0f, -6.0f / 20);
  // Volume is the sound's own volume times the scale, clamped to 0..1: 0.8 * 2 = 1.6 becomes 1,
  // 0.8 * -1 becomes 0 and 0.8 * 0.5 stays 0.4. A reversed pitch range works like the ordered one,
  // and a pitch of 0 is raised to 0.1.
  const Case cases[] = {
      {"reversed range", {1.5f, 0.5f}, 1, 0, 1, 0.5f, 1.5f, 1, 1},
      {"zero pitch", {0, 0}, 1, 0, 1, 0.1f, 0.1f, 1, 1},
      {"scale above one", {1, 1}, 0.8f, 0, 2, 1, 1, 1, 1},
      {"negative scale", {1, 1}, 0.8f, 0, -1, 1, 1, 0, 0},
      {"half scale", {1, 1}, 0.8f, 0, 0.5f, 1, 1, 0.4f, 0.4f},
      {"random attenuation", {1, 1}, 1, 6, 1, 1, 1, minus6Db, 1},
  };
  for (const Case& c : cases) {
    // A new world for each case, so CreatedCount at the end counts this case's voices alone.
    coretest::EffectsTestWorld t;
    AudioEvent& sound = t.Sound(c.what, 0.01f);  // over within 0.1 s even at pitch 0.1
    sound.pitchRange = c.pitchRange;
    sound.volume = c.volume;
    sound.volumeRandomDb = c.volumeRandomDb;
    // The minimums start above and the maximums at the bottom of any valid value, so the first
    // play sets all four.
    float pitchMin = 99, pitchMax = 0, volumeMin = 99, volumeMax = 0;
    for (int i = 0; i < 40; ++i) {
      Sfx::PlayUI(&sound, c.volumeScale);
      t.StepFor(0.12f);  // the clip has ended: the same voice is free again
    }
    ASSERT_EQ(t.Played().size(), 40u) << c.what;
    for (const engine::AudioPlayRecord& r : t.Played()) {
      pitchMin = std::min(pitchMin, r.pitch);
      pitchMax = std::max(pitchMax, r.pitch);
      volumeMin = std::min(volumeMin, r.volume);
      volumeMax = std::max(volumeMax, r.volume);
    }
    EXPECT_GE(pitchMin, c.pitchLow - 1e-5f) << c.what;
    EXPECT_LE(pitchMax, c.pitchHigh + 1e-5f) << c.what;
    EXPECT_GE(volumeMin, c.volumeLow - 1e-5f) << c.what;
    EXPECT_LE(volumeMax, c.volumeHigh + 1e-5f) << c.what;
    // A constant inside the range would pass the bounds above. The width of the results over 40
    // plays shows that the value is really drawn.
    if (c.pitchHigh > c.pitchLow) {
      EXPECT_GT(pitchMax - pitchMin, 0.5f) << c.what << ": spread";
    }
    if (c.volumeHigh > c.volumeLow) {
      EXPECT_GT(volumeMax - volumeMin, 0.2f) << c.what << ": spread";
    }
    EXPECT_EQ(Sfx::CreatedCount(), 1) << c.what << ": an idle voice is reused";
  }
}

// A flat sound, or any sound played as UI, is placed at the main camera with no spatial blend;
// without a camera a flat sound stays at the given point. Only UI plays ignore the listener's
// pause, whatever the sound's own spatial setting.
TEST(Sfx, PlacementDistancesAndPauseFollowTheSoundAndTheWayItIsPlayed) {
  struct Case {
    const char* what;
    bool spatial, ui, camera;
    engine::Vec3 expectedAt;
    float blend;
  };
  const engine::Vec3 at{4, 0, 9}, eye{0, 1.6f, -2};
  const Case cases[] = {
      {"flat world sound", false, false, true, eye, 0},
      {"spatial world sound", true, false, true, at, 1},
      {"spatial UI sound", true, true, true, eye, 0},
      {"flat sound without a camera", false, false, false, at, 0},
  };
  for (const Case& c : cases) {
    coretest::EffectsTestWorld t;
    if (c.camera) AddMainCamera(t.World(), eye);
    AudioEvent& sound = t.Sound(c.what);
    sound.spatial = c.spatial;
    // Both distances are out of range on purpose. The minimum is raised to 0.1, and the maximum
    // then has to be at least 0.1 more, which gives 0.2.
    sound.minDistance = 0;
    sound.maxDistance = 0.05f;
    if (c.ui)
      Sfx::PlayUI(&sound);
    else
      Sfx::Play(&sound, at);
    t.Step();
    ASSERT_EQ(t.Played().size(), 1u) << c.what;
    const engine::AudioPlayRecord& r = t.Played()[0];
    EXPECT_LT(glm::distance(r.position, c.expectedAt), 1e-5f) << c.what;
    EXPECT_EQ(r.spatialBlend, c.blend) << c.what;
    EXPECT_FALSE(r.loop) << c.what;
    const engine::AudioSource& voice = Voice(0);
    EXPECT_EQ(voice.ignoreListenerPause, c.ui) << c.what;
    EXPECT_FLOAT_EQ(voice.minDistance, 0.1f) << c.what;
    EXPECT_FLOAT_EQ(voice.maxDistance, 0.2f) << c.what << ": at least min + 0.1";
  }
  // The same rule with a valid minimum: a maximum of 0.05 lies below 1, so it becomes 1 + 0.1 =
  // 1.1.
  coretest::EffectsTestWorld t;
  AudioEvent& far = t.Sound("far");
  far.spatial = true;
  far.minDistance = 1;
  far.maxDistance = 0.05f;
  Sfx::Play(&far, {});
  EXPECT_FLOAT_EQ(Voice(0).maxDistance, 1.1f);
}

// Being furthest into the clip is judged by playback position, not by age. A younger voice with a
// high pitch can therefore be taken before the oldest one.
TEST(Sfx, TheThirteenthSoundStealsTheVoiceFurthestIntoItsClip) {
  coretest::EffectsTestWorld t;
  AudioEvent& fast = t.Sound("fast", 10);
  fast.pitchRange = {3, 3};  // its time runs three times as fast
  for (int i = 0; i < Sfx::ExtraPoolSize; ++i) {
    // The fast sound starts at 0.5 s and the loop ends at 1.2 s, so it is 0.7 * 3 = 2.1 s into its
    // clip, while voice 0 has reached about 1.2 s.
    Sfx::Play(i == 5 ? &fast : &t.Sound("long" + std::to_string(i), 10), {});
    t.StepFor(0.1f);
  }
  ASSERT_EQ(Sfx::CreatedCount(), 12);
  ASSERT_GT(Voice(5).GetTime(), Voice(0).GetTime());
  AudioEvent& next = t.Sound("next", 1);
  Sfx::Play(&next, {});
  EXPECT_EQ(Sfx::PlayingEvent(Voice(5)), &next);
  EXPECT_FLOAT_EQ(Voice(5).GetTime(), 0) << "cut and restarted";
  EXPECT_EQ(Sfx::CreatedCount(), 12);
  EXPECT_EQ(Sfx::PoolSize(), 12u);
  EXPECT_EQ(Sfx::Root()->ChildCount(), 12u);
  EXPECT_EQ(Sfx::Root()->GetChild(11)->GetGameObject().Name(), "Voice 11");
}

TEST(Sfx, LentVoicesComeOnTopAndAreDroppedOnceTheirSceneGoes) {
  coretest::EffectsTestWorld t;
  engine::GameObject& director = t.World().CreateObject("Audio director");
  std::vector<engine::Ref<engine::AudioSource>> lent;
  for (int i = 0; i < 2; ++i) {
    engine::GameObject& object = t.World().CreateObject("Lent " + std::to_string(i), false);
    object.GetTransform().SetParent(&director.GetTransform());
    auto& source = object.AddComponent<engine::AudioSource>();
    // Set to true so that the check after registering can show that the pool clears it; a looping
    // voice would never become free by itself.
    source.loop = true;
    lent.emplace_back(&source);
    object.SetActive(true);
  }
  lent.emplace_back(nullptr);  // an empty entry is skipped
  Sfx::RegisterVoices(lent);
  Sfx::RegisterVoices(lent);  // and so is one already pooled
  ASSERT_EQ(Sfx::PoolSize(), 2u);
  EXPECT_FALSE(lent[0]->loop);
  EXPECT_FALSE(lent[0]->playOnAwake);
  EXPECT_EQ(lent[0]->dopplerLevel, 0);

  // Fourteen sounds at once fill the two lent voices and the twelve created ones. Lent voices do
  // not count towards the limit on created ones.
  for (int i = 0; i < 14; ++i) Sfx::Play(&t.Sound("s" + std::to_string(i), 5), {});
  EXPECT_EQ(Sfx::CreatedCount(), 12);
  EXPECT_EQ(Sfx::PoolSize(), 14u);
  EXPECT_NE(Sfx::PlayingEvent(*lent[1]), nullptr) << "a lent voice plays like a created one";
  t.Step();

  // The scene goes with its lent voices; the service's own root outlives it.
  t.World().UnloadScene(*t.World().ActiveScene());
  t.World().CreateScene("Next");
  ASSERT_NE(Sfx::Root(), nullptr);
  Sfx::Play(&t.Sound("after", 5), {});  // all busy: purges, then steals a created voice
  // The two lent voices are gone from the count, and the new sound added none: 14 - 2 = 12.
  EXPECT_EQ(Sfx::PoolSize(), 12u);
  t.Step();
  EXPECT_EQ(t.Played().back().clip, "after");
}

// The requested time is the clip's length divided by its pitch, 2 / 0.8 = 2.5 s. A sound without
// duckMusic sends no request.
TEST(Sfx, ADuckingSoundAsksForItsRealLength) {
  coretest::EffectsTestWorld t;
  std::vector<float> requests;
  engine::Connection listening =
      Sfx::MusicDuckRequested().Connect([&](float seconds) { requests.push_back(seconds); });
  AudioEvent& sting = t.Sound("sting", 2);
  sting.pitchRange = {0.8f, 0.8f};
  sting.duckMusic = true;
  AudioEvent& plain = t.Sound("plain", 2);
  Sfx::PlayUI(&sting);
  Sfx::PlayUI(&plain);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_NEAR(requests[0], 2.5f, 1e-4f);

  Sfx::ResetStaticState();  // drops the handlers too
  // Longer than the 2.5 s the sting takes, so the next play is not competing with the first.
  t.StepFor(3);
  Sfx::PlayUI(&sting);
  EXPECT_EQ(requests.size(), 1u);
}

// A stored 1 or no stored value at all means on; any other number, such as 2, means off.
TEST(Sfx, TheSoundSwitchIsReadOnEveryPlay) {
  struct Case {
    const char* what;
    int stored;  // -1: absent
    bool plays;
  };
  const Case cases[] = {
      {"absent", -1, true}, {"on", 1, true}, {"off", 0, false}, {"not one", 2, false}};
  for (const Case& c : cases) {
    coretest::EffectsTestWorld t;
    if (c.stored >= 0) engine::PlayerPrefs::SetInt("SoundEnabled", c.stored);
    AudioEvent& tap = t.Sound(c.what, 0.05f);
    Sfx::PlayUI(&tap);
    t.Step();
    EXPECT_EQ(Sfx::SoundOn(), c.plays) << c.what;
    EXPECT_EQ(t.Played().size(), c.plays ? 1u : 0u) << c.what;
    // A play refused by the switch leaves the time at 0, so it cannot start a cooldown.
    EXPECT_EQ(tap.lastPlayTime > 0, c.plays) << c.what;
  }
  coretest::EffectsTestWorld t;
  AudioEvent& tap = t.Sound("flipped", 0.05f);
  engine::PlayerPrefs::SetInt("SoundEnabled", 0);
  Sfx::PlayUI(&tap);
  engine::PlayerPrefs::SetInt("SoundEnabled", 1);
  Sfx::PlayUI(&tap);
  t.Step();
  EXPECT_EQ(t.Played().size(), 1u) << "a switch flipped between plays holds at once";
}

// The first bank to load becomes active, and a later one does not replace it. Once the active bank
// is unloaded the place stays empty until another bank is loaded, even if a second one is still in
// memory.
TEST(SfxLibrary, TheFirstBankLoadedIsActiveUntilItGoes) {
  engine::Assets::UnloadAll();
  ASSERT_EQ(Quillmere::SfxLibrary::Active(), nullptr);
  auto& first = engine::Assets::Create<Quillmere::SfxLibrary>("test/FirstBank");
  auto& second = engine::Assets::Create<Quillmere::SfxLibrary>("test/SecondBank");
  EXPECT_EQ(Sfx::Library(), &first);
  engine::Assets::Unload("test/FirstBank");
  EXPECT_EQ(Sfx::Library(), nullptr) << "a bank loaded meanwhile does not step in";
  EXPECT_EQ(engine::Assets::Find("test/SecondBank"), &second) << "though it is still loaded";
  engine::Assets::Unload("test/SecondBank");
  auto& third = engine::Assets::Create<Quillmere::SfxLibrary>("test/ThirdBank");
  EXPECT_EQ(Sfx::Library(), &third);
  engine::Assets::UnloadAll();
  EXPECT_EQ(Sfx::Library(), nullptr);
}

TEST(AudioEvent, NextClipDrawsEveryClipAndNothingFromNone) {
  coretest::EffectsTestWorld t;
  AudioEvent& sound = t.Sound("a");
  sound.clips.emplace_back(t.Clip("b", 1));
  sound.clips.emplace_back(t.Clip("c", 1));
  std::set<std::string> drawn;
  // With three clips drawn evenly, the chance of missing a given one in 60 draws is (2/3)^60,
  // about 3 in 10^11, so the full set is expected on every run.
  for (int i = 0; i < 60; ++i) drawn.insert(sound.NextClip()->Name());
  EXPECT_EQ(drawn, (std::set<std::string>{"a", "b", "c"}));
  sound.clips.clear();
  EXPECT_EQ(sound.NextClip(), nullptr);
}

}  // namespace

namespace {

TEST(SfxLibrary, TheShippedBankHasAMixedSoundInEverySlotTheGamePlays) {
  // The first bank loaded is the active one, so leftovers from earlier tests have to go before the
  // shipped bank can take that place.
  engine::Assets::UnloadAll();
  std::string error;
  const auto* bank = engine::Assets::Load<Quillmere::SfxLibrary>("SfxLibrary", &error);
  ASSERT_NE(bank, nullptr) << error;
  EXPECT_EQ(Sfx::Library(), bank);
  // Pointers to members name the slots without a bank; bank->*slot in the loop reads that slot
  // from the loaded one. A slot that is not listed here is not checked.
  const Quillmere::SfxLibrary::Sound Quillmere::SfxLibrary::*played[] = {
      &Quillmere::SfxLibrary::uiTap,          &Quillmere::SfxLibrary::uiPanelOpen,
      &Quillmere::SfxLibrary::uiPanelClose,   &Quillmere::SfxLibrary::stgNewPups,
      &Quillmere::SfxLibrary::pupChirp,       &Quillmere::SfxLibrary::pupNom,
      &Quillmere::SfxLibrary::pupSnore,       &Quillmere::SfxLibrary::pupYawn,
      &Quillmere::SfxLibrary::mamaHum,        &Quillmere::SfxLibrary::mamaGrowl,
      &Quillmere::SfxLibrary::mamaPounce,     &Quillmere::SfxLibrary::mamaRoar,
      &Quillmere::SfxLibrary::stgNightPasses, &Quillmere::SfxLibrary::axeSwing,
      &Quillmere::SfxLibrary::uiHint,         &Quillmere::SfxLibrary::stgFail,
      &Quillmere::SfxLibrary::throwWhoosh,    &Quillmere::SfxLibrary::uiToast,
      &Quillmere::SfxLibrary::chickenCluck,   &Quillmere::SfxLibrary::pupYip,
      &Quillmere::SfxLibrary::pupHappy,       &Quillmere::SfxLibrary::pupWee,
  };
  for (const auto slot : played) {
    const AudioEvent* sound = (bank->*slot).Get();
    ASSERT_NE(sound, nullptr);
    ASSERT_FALSE(sound->clips.empty()) << sound->AssetName();
    for (const auto& clip : sound->clips) {
      // The reference has to resolve before its length is read, so a missing clip ends the test
      // here.
      ASSERT_TRUE(clip) << sound->AssetName();
      EXPECT_GT(clip->Length(), 0) << sound->AssetName();
    }
    EXPECT_TRUE(sound->mixerGroup) << sound->AssetName() << " has no mixer group";
  }
  engine::Assets::UnloadAll();
}

}  // namespace
