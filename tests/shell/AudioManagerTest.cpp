// The app audio manager across scene loads: music per scene name, the duck under effects on real
// time, the stored switches and volumes, and the settings panel's three switches.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/GameObject.h"
#include "shell/AudioManager.h"
#include "shell/AudioToggleUI.h"
#include "tests/shell/ShellTestWorld.h"

namespace shelltest {
namespace {

// Runs the audio manager and its settings panel in a test world with three generated clips and
// three empty scenes. Stored preferences are written first, then the manager is activated and
// reads them; scene loads choose the music, and effects lower it for a while as the world is
// stepped. The tests look at the manager's two audio sources and at what was written back to the
// preferences. Preferences and the manager's instance are static, so the order of storing,
// creating and stepping matters.
struct AudioScene : ShellWorld {
  AudioScene() {
    menuTrack = &Clip("menu", 8);
    gameTrack = &Clip("game", 8);
    click = &Clip("click", 0.1f);
    WriteScene("MainMenu");
    WriteScene("RealGame");
    WriteScene("Credits");  // no track of its own
  }
  // Fills the tables while the object is inactive, because activation is when the manager sets
  // itself up. Preferences a test wants honoured must be stored before this call.
  AudioManager& Manager(const std::string& name = "AudioManager") {
    GameObject& go = world->CreateObject(name, false);
    AudioManager& m = go.AddComponent<AudioManager>();
    m.musics = {{"MainMenu", menuTrack}, {"RealGame", gameTrack}, {"", gameTrack}};
    m.sounds = {{"Click", click}};
    go.SetActive(true);
    return m;
  }
  // The volume of the source itself, including any duck in progress, unlike UserMusicVolume. It
  // needs a living manager.
  float MusicVolume() const { return AudioManager::Instance()->MusicSource()->volume; }

  AudioClip* menuTrack = nullptr;
  AudioClip* gameTrack = nullptr;
  AudioClip* click = nullptr;
};

TEST(AudioManager, StoredSwitchesAreOnOnlyWhenExactlyOneAndAreWrittenBack) {
  struct Case {
    const char* name;
    int stored;  // -1: absent
    bool on;
    int written;
  };
  // Any stored value other than 1 counts as off and is normalised: 2 mutes both sources and is
  // written back as 0. A missing key counts as on and is written as 1.
  const Case cases[] = {{"fresh install", -1, true, 1},
                        {"on", 1, true, 1},
                        {"off", 0, false, 0},
                        {"two", 2, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioScene s;
    if (c.stored >= 0) {
      PlayerPrefs::SetInt("MusicEnabled", c.stored);
      PlayerPrefs::SetInt("SoundEnabled", c.stored);
    }
    AudioManager& m = s.Manager();
    EXPECT_EQ(m.MusicSource()->mute, !c.on);
    EXPECT_EQ(m.SfxSource()->mute, !c.on);
    EXPECT_EQ(PlayerPrefs::GetInt("MusicEnabled", -1), c.written);
    EXPECT_EQ(PlayerPrefs::GetInt("SoundEnabled", -1), c.written);
  }
}

TEST(AudioManager, StoredVolumesAreClampedAndNaNIsIgnored) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    bool stored;
    float value;
    float music;
    float sound;
  };
  // Values are held to 0..1, so 5 becomes 1 and -1 becomes 0. NaN compares false with both bounds
  // and could slip through a plain clamp; it gives the same defaults as a missing key, 0.7 for
  // music and 1 for effects.
  const Case cases[] = {{"absent", false, 0, 0.7f, 1},
                        {"in range", true, 0.4f, 0.4f, 0.4f},
                        {"too loud", true, 5, 1, 1},
                        {"negative", true, -1, 0, 0},
                        {"not a number", true, nan, 0.7f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioScene s;
    if (c.stored) {
      PlayerPrefs::SetFloat("MusicVolume", c.value);
      PlayerPrefs::SetFloat("SoundVolume", c.value);
    }
    AudioManager& m = s.Manager();
    EXPECT_FLOAT_EQ(m.UserMusicVolume(), c.music);
    EXPECT_FLOAT_EQ(m.MusicSource()->volume, c.music);
    EXPECT_FLOAT_EQ(m.SfxSource()->volume, c.sound);
  }
}

TEST(AudioManager, EachSceneLoadPlaysItsTrackAndScenesWithoutOneOrTheSameKeepTheMusic) {
  AudioScene s;
  AudioManager& m = s.Manager();
  // This reference is used across all the loads below, which works only because the manager and
  // its source outlive each scene.
  AudioSource& music = *m.MusicSource();
  EXPECT_FALSE(music.IsPlaying());

  ASSERT_TRUE(s.world->LoadScene("MainMenu"));
  EXPECT_EQ(music.clip.Get(), s.menuTrack);
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_TRUE(music.loop);
  // Moves the track well past its start, so that a restart would show as a smaller time further
  // down.
  s.StepFor(1);
  const float before = music.GetTime();
  EXPECT_GT(before, 0.5f);

  ASSERT_TRUE(s.world->LoadScene("Credits"));   // no track: the menu music plays on
  ASSERT_TRUE(s.world->LoadScene("MainMenu"));  // the same track: no restart
  EXPECT_EQ(music.clip.Get(), s.menuTrack);
  EXPECT_GE(music.GetTime(), before);

  ASSERT_TRUE(s.world->LoadScene("RealGame"));
  EXPECT_EQ(music.clip.Get(), s.gameTrack);
  EXPECT_LT(music.GetTime(), 0.05f);
  EXPECT_EQ(AudioManager::Instance(), &m);  // it survived every load
}

TEST(AudioManager, ALaterCopyRemovesItsWholeObjectAndNeitherPlaysNorListens) {
  AudioScene s;
  AudioManager& first = s.Manager();
  AudioManager& copy = s.Manager("AudioManagerCopy");
  EXPECT_EQ(AudioManager::Instance(), &first);
  // The copy has set up no source, but its object still exists until the step below. Do not use
  // the reference after that step.
  EXPECT_EQ(copy.MusicSource(), nullptr);
  s.Step();
  EXPECT_EQ(s.world->FindObjectByName("AudioManagerCopy"), nullptr);
  ASSERT_TRUE(s.world->LoadScene("MainMenu"));
  EXPECT_EQ(first.MusicSource()->clip.Get(), s.menuTrack);
}

// With a click of 0.1 s and fades of 0.2 s, the duck goes from 0.7 down to 0.3 in 0.2 s, holds
// until 0.3 s and is back at 0.5 s.
TEST(AudioManager, AnEffectDucksTheMusicForItsLengthOnRealTimeAndASecondClickRestartsTheDuck) {
  AudioScene s;
  AudioManager& m = s.Manager();
  ASSERT_TRUE(s.world->LoadScene("MainMenu"));
  Time::SetScale(0);  // the duck runs on real time, paused or not
  m.Play("Click", 1);
  s.StepFor(0.1f);
  EXPECT_LT(s.MusicVolume(), 0.7f);
  EXPECT_GT(s.MusicVolume(), 0.3f);

  m.Play("Click", 1);  // 0.1 s after the first: the fade down starts again from 0.7
  EXPECT_GT(s.MusicVolume(), 0.6f);
  // 0.25 s after the second click lies inside the hold between 0.2 and 0.3 s, so the volume is
  // exactly 0.3.
  s.StepFor(0.25f);
  EXPECT_FLOAT_EQ(s.MusicVolume(), 0.3f);
  // Back at full volume fadeDuration + click length + fadeDuration (0.5 s) after the second.
  s.StepFor(0.2f);
  // At 0.45 s the music is still fading up. Had the first duck kept running, it would have ended
  // 0.4 s after the second click and the volume would already be 0.7.
  EXPECT_LT(s.MusicVolume(), 0.7f);
  s.StepFor(0.07f);
  EXPECT_FLOAT_EQ(s.MusicVolume(), 0.7f);
}

TEST(AudioManager, DuckingNeverRaisesAQuietMusicVolume) {
  AudioScene s;
  // Below the ducked level of 0.3, so fading straight to that level would make the music louder.
  // Every step is checked because a brief rise in the middle would not show at the end.
  PlayerPrefs::SetFloat("MusicVolume", 0.2f);
  AudioManager& m = s.Manager();
  m.Play("Click", 1);
  for (int i = 0; i < 60; ++i) {
    s.Step();
    ASSERT_LE(s.MusicVolume(), 0.2f + 1e-6f);
  }
  EXPECT_FLOAT_EQ(s.MusicVolume(), 0.2f);
}

TEST(AudioManager, AnUnknownEffectOnlyWarnsAndAMutedEffectStillDucks) {
  AudioScene s;
  PlayerPrefs::SetInt("SoundEnabled", 0);
  AudioManager& m = s.Manager();
  m.Play("Boing", 1);
  EXPECT_TRUE(Log::Contains("Sound not found: Boing"));
  EXPECT_FLOAT_EQ(s.MusicVolume(), 0.7f);
  m.Play("Click", 1);
  // Lands in the hold again. Muting silences the effect source but does not keep the duck from
  // running.
  s.StepFor(0.25f);
  EXPECT_FLOAT_EQ(s.MusicVolume(), 0.3f);
}

// The settings panel: three switches with their icons, stored and flushed on every flip.
struct ToggleScene : AudioScene {
  // The panel stays inactive so that each test can store preferences and create a manager, or
  // leave it out, before the panel reads anything.
  ToggleScene() {
    GameObject& go = world->CreateObject("Settings", false);
    toggles = &go.AddComponent<AudioToggleUI>();
    for (GameObject** icon :
         {&musicOn, &musicOff, &soundOn, &soundOff, &vibrationOn, &vibrationOff})
      *icon = &world->CreateObject("Icon");
    toggles->musicOn = musicOn;
    toggles->musicOff = musicOff;
    toggles->soundOn = soundOn;
    toggles->soundOff = soundOff;
    toggles->vibrationOn = vibrationOn;
    // vibrationOff is left out: a missing icon is skipped
  }
  AudioToggleUI* toggles = nullptr;
  GameObject *musicOn, *musicOff, *soundOn, *soundOff, *vibrationOn, *vibrationOff;
};

TEST(AudioToggleUI, ShowsTheStoredSwitchesAndAppliesThemToTheManager) {
  ToggleScene s;
  PlayerPrefs::SetInt("MusicEnabled", 0);
  // As in the manager, 2 is not 1 and so reads as off. The sound switch has nothing stored and
  // shows as on.
  PlayerPrefs::SetInt("VibrationEnabled", 2);
  AudioManager& m = s.Manager();
  s.toggles->GetGameObject().SetActive(true);
  s.Step();
  EXPECT_FALSE(s.toggles->MusicEnabled());
  EXPECT_TRUE(s.toggles->SoundEnabled());
  EXPECT_FALSE(s.toggles->VibrationEnabled());
  EXPECT_TRUE(m.MusicSource()->mute);
  EXPECT_FALSE(s.musicOn->ActiveSelf());
  EXPECT_TRUE(s.musicOff->ActiveSelf());
  EXPECT_TRUE(s.soundOn->ActiveSelf());
  EXPECT_FALSE(s.soundOff->ActiveSelf());
  EXPECT_FALSE(s.vibrationOn->ActiveSelf());
}

TEST(AudioToggleUI, EachFlipIsStoredAndFlushedAtOnceAndVibrationIsOnlyStored) {
  ToggleScene s;
  AudioManager& m = s.Manager();
  s.toggles->GetGameObject().SetActive(true);
  s.Step();
  // Nothing was stored, so all three switches start on and a single flip must store 0 for each.
  s.toggles->ToggleMusic();
  s.toggles->ToggleSound();
  s.toggles->ToggleVibration();
  EXPECT_TRUE(m.MusicSource()->mute);
  EXPECT_TRUE(m.SfxSource()->mute);
  EXPECT_TRUE(s.musicOff->ActiveSelf());
  EXPECT_FALSE(s.vibrationOn->ActiveSelf());
  PlayerPrefs::SimulateCrashForTests();  // only what was flushed survives
  // The default of -1 tells a lost write from a stored 0.
  EXPECT_EQ(PlayerPrefs::GetInt("MusicEnabled", -1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("SoundEnabled", -1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("VibrationEnabled", -1), 0);
  s.toggles->ToggleMusic();
  EXPECT_FALSE(m.MusicSource()->mute);
  EXPECT_TRUE(s.musicOn->ActiveSelf());
}

TEST(AudioToggleUI, WithoutAManagerTheSwitchesStoreAndShowOnly) {
  ToggleScene s;
  s.toggles->GetGameObject().SetActive(true);
  s.Step();
  // With no manager to mute, the flip must still reach the preferences and the icons.
  s.toggles->ToggleSound();
  EXPECT_EQ(PlayerPrefs::GetInt("SoundEnabled", -1), 0);
  EXPECT_TRUE(s.soundOff->ActiveSelf());
}

}  // namespace
}  // namespace shelltest
