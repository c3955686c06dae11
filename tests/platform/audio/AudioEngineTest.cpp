/*
 * Drives an AudioEngine with its null device and compares what the device was told with worked
 * numbers. A test sets fields on an AudioSourceState and calls Play, Pause or the like; the next
 * Update carries that to the device, so device checks follow a Step. Played() keeps a record of
 * starts, while Voices() lists what is sounding now. The update that starts a sound leaves its
 * time at 0, so after n steps of 0.1 s a clip at pitch 1 stands at (n - 1) * 0.1 s.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/NullAudioDevice.h"

namespace engine {
namespace {

// Clips at 1 kHz, kept for the whole test run.
const AudioClip* Clip(std::string name, float seconds) {
  // Owns the clips until the program ends, so the raw pointers handed out stay valid; when the
  // vector grows it moves the unique_ptrs, not the clips they point to.
  static std::vector<std::unique_ptr<AudioClip>> made;
  // One sample is one millisecond here: 0.5 s makes 500 samples.
  std::vector<float> samples(size_t(seconds * 1000), 0.25f);
  made.push_back(AudioClip::Create(std::move(name), 1000, 1, samples));
  return made.back().get();
}

// Member order matters: device is a reference taken from engine, so engine must come first. source
// is declared last and therefore destroyed first, while the engine it is attached to still exists.
struct AudioEngineTest : ::testing::Test {
  AudioEngine engine;
  NullAudioDevice& device = *engine.GetNullDevice();
  AudioSourceState source;
  void SetUp() override { engine.Attach(source); }
  void Step(int frames, float dt = 0.1f) {
    for (int i = 0; i < frames; ++i) engine.Update(dt);
  }
};

TEST_F(AudioEngineTest, OneShotAtAVolumeIsRecorded) {
  AudioMixer mixer;
  source.outputAudioMixerGroup = mixer.AddGroup("SFX");
  source.volume = 0.8f;
  source.pitch = 1.25f;
  source.position = {1, 2, 3};
  source.PlayOneShot(Clip("coin_01", 0.5f), 0.5f);
  Step(1);

  ASSERT_EQ(device.Played().size(), 1u);
  const AudioPlayRecord& r = device.Played()[0];
  EXPECT_EQ(r.clip, "coin_01");
  EXPECT_EQ(r.group, "SFX");
  EXPECT_TRUE(r.oneShot);
  EXPECT_FLOAT_EQ(r.volume, 0.8f);
  EXPECT_FLOAT_EQ(r.volumeScale, 0.5f);
  // 0.8 volume times 0.5 scale; the group is at 0 dB and adds nothing. The record keeps the two
  // factors apart as well as their product.
  EXPECT_FLOAT_EQ(r.gain, 0.4f);
  EXPECT_FLOAT_EQ(r.pitch, 1.25f);
  EXPECT_EQ(r.position, glm::vec3(1, 2, 3));
  // A start is stamped with the clock after the update's time was added: 0.1 after one step, not
  // 0.
  EXPECT_NEAR(r.startTime, 0.1, 1e-6);
  EXPECT_FLOAT_EQ(r.clipTime, 0);
  EXPECT_TRUE(source.IsPlaying());

  // Recorded once, sounding until its end at 1.25x speed (0.4 s of real time).
  Step(3);
  EXPECT_EQ(device.Played().size(), 1u);
  EXPECT_EQ(device.Voices().size(), 1u);
  // Three steps have covered 3 * 0.1 * 1.25 = 0.375 s of the 0.5 s clip; the fourth reaches 0.5 s,
  // and the voice goes in that same update.
  Step(1);
  EXPECT_TRUE(device.Voices().empty());
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioEngineTest, OneShotsOverlapAndStopEndsThemAll) {
  source.clip = Clip("music", 10);
  source.loop = true;
  source.Play();
  Step(1);
  source.PlayOneShot(Clip("yip", 1));
  Step(1);
  source.PlayOneShot(Clip("yip", 1), 0.3f);
  Step(1);
  // The looping music plus two yips: the second yip starts while the first, 1 s long, is still
  // sounding, and does not replace it.
  EXPECT_EQ(device.Voices().size(), 3u);
  ASSERT_EQ(device.Played().size(), 3u);
  EXPECT_FALSE(device.Played()[0].oneShot);
  EXPECT_TRUE(device.Played()[0].loop);
  EXPECT_NEAR(source.GetTime(), 0.2f, 1e-5f);  // one-shots leave the main clip's time alone

  source.Stop();
  Step(1);
  EXPECT_TRUE(device.Voices().empty());
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.GetTime(), 0);
}

TEST_F(AudioEngineTest, TimeRunsAtPitchAndLoopingDecidesTheEnd) {
  struct Case {
    bool loop;
    float pitch;
    int frames;  // of 0.1 s
    bool playing;
    float time;
  } cases[] = {
      {false, 1, 5, true, 0.5f},     {false, 1, 11, false, 0},  // a 1 s clip ends at 1 s
      {true, 1, 12, true, 0.2f},     {true, 1, 13, true, 0.3f},
      {false, 2, 4, true, 0.8f},     {false, 2, 6, false, 0},
      {true, 0.5f, 25, true, 0.25f}, {false, 0, 50, true, 0},  // pitch 0 holds the clip
  };
  // Looping wraps the time: 12 frames at pitch 1 cover 1.2 s of the 1 s clip and read 0.2, 25
  // frames at pitch 0.5 cover 1.25 s and read 0.25. A clip that ran out reads 0. The cases stop
  // short of the end or past it, not right on it, where rounding in the summed 0.1 s steps could
  // tip the result either way.
  for (const Case& c : cases) {
    source.clip = Clip("loop", 1);
    source.loop = c.loop;
    source.pitch = c.pitch;
    source.Play();
    Step(1);  // starts sounding
    Step(c.frames);
    EXPECT_EQ(source.IsPlaying(), c.playing) << c.loop << " " << c.pitch << " " << c.frames;
    EXPECT_NEAR(source.GetTime(), c.time, 1e-4f) << c.loop << " " << c.pitch << " " << c.frames;
    // Rewinds the source, so the next case starts from 0 whatever state this one ended in.
    source.Stop();
  }
}

TEST_F(AudioEngineTest, PlayRestartsAndSetTimeSeeks) {
  source.clip = Clip("track", 4);
  source.Play();
  Step(6);
  EXPECT_NEAR(source.GetTime(), 0.5f, 1e-5f);
  const uint64_t first = device.Voices().at(0).id;

  source.SetTime(3.0f);
  Step(1);
  EXPECT_EQ(device.Voices().at(0).id, first);  // same sound, moved
  EXPECT_NEAR(device.Voices().at(0).time, 3.1f, 1e-5f);
  // A time beyond the 4 s clip is brought back below its length instead of being kept as 99.
  source.SetTime(99);
  EXPECT_LT(source.GetTime(), 4.0f);

  // Play on a source that is already playing starts over: a new voice id, a second record and clip
  // time 0, unlike SetTime, which keeps the voice.
  source.Play();
  Step(1);
  EXPECT_NE(device.Voices().at(0).id, first);
  EXPECT_EQ(device.Played().size(), 2u);
  EXPECT_EQ(device.Played()[1].clipTime, 0);
}

TEST_F(AudioEngineTest, PauseHoldsTimeAndUnPauseResumes) {
  source.clip = Clip("music", 5);
  source.Play();
  source.PlayOneShot(Clip("bark", 1));
  Step(3);
  // Pause holds the source's one-shots along with its main clip; both voices stay listed, marked
  // as paused.
  source.Pause();
  EXPECT_FALSE(source.IsPlaying());
  Step(10);
  EXPECT_NEAR(source.GetTime(), 0.2f, 1e-5f);
  ASSERT_EQ(device.Voices().size(), 2u);
  EXPECT_TRUE(device.Voices()[0].paused);
  EXPECT_TRUE(device.Voices()[1].paused);

  source.UnPause();
  // Both steps count, 0.2 + 2 * 0.1 = 0.4: a resumed voice moves on in its first update, unlike a
  // newly started one.
  Step(2);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.GetTime(), 0.4f, 1e-5f);
  EXPECT_FALSE(device.Voices()[0].paused);
  EXPECT_EQ(device.Played().size(), 2u);  // resuming is not a new play
}

TEST_F(AudioEngineTest, ListenerPauseSparesSourcesThatIgnoreIt) {
  AudioSourceState ui;
  engine.Attach(ui);
  ui.ignoreListenerPause = true;
  source.clip = Clip("clip", 5);
  ui.clip = source.clip;
  source.Play();
  ui.Play();
  Step(1);

  engine.Listener().pause = true;
  Step(5);
  EXPECT_NEAR(source.GetTime(), 0, 1e-5f);
  EXPECT_NEAR(ui.GetTime(), 0.5f, 1e-5f);
  EXPECT_TRUE(source.IsPlaying());  // held, still playing
  EXPECT_TRUE(device.Voices()[0].paused);
  EXPECT_FALSE(device.Voices()[1].paused);

  // A sound started during the pause waits for it to end.
  source.PlayOneShot(Clip("yip", 1));
  Step(2);
  ASSERT_EQ(device.Voices().size(), 3u);
  // Voices are listed source by source in order of attachment, so the new one-shot comes in at
  // index 1 and the ui clip, there until now, moves to index 2.
  EXPECT_TRUE(device.Voices()[1].oneShot);
  EXPECT_TRUE(device.Voices()[1].paused);

  engine.Listener().pause = false;
  Step(2);
  EXPECT_NEAR(source.GetTime(), 0.2f, 1e-5f);
  // The ui clip ran through the pause: 0.5 + 0.2 + 0.2. The other source gained time in the last
  // two steps alone.
  EXPECT_NEAR(ui.GetTime(), 0.9f, 1e-5f);
}

TEST_F(AudioEngineTest, LinearRolloffWithDistance) {
  source.clip = Clip("crackle", 5);
  source.minDistance = 2;
  source.maxDistance = 12;
  engine.Listener().position = {0, 1, 0};
  struct Case {
    float blend, distance, gain;
  } cases[] = {
      {1, 0, 1},        {1, 2, 1},        {1, 7, 0.5f}, {1, 9.5f, 0.25f},
      {1, 12, 0},       {1, 40, 0},       {0, 40, 1},  // flat sound: distance does not matter
      {0.5f, 7, 0.75f}, {0.5f, 12, 0.5f},
  };
  // Full gain up to minDistance, then a straight line to 0 at maxDistance: at 7 m, (12 - 7) / (12
  // - 2) = 0.5. The blend mixes that with the flat gain of 1, so half blend at 7 m gives 0.5 * 1 +
  // 0.5 * 0.5 = 0.75. GainOf reads the source as it stands, so no Step is needed.
  for (const Case& c : cases) {
    source.spatialBlend = c.blend;
    source.position = {0, 1, c.distance};
    EXPECT_NEAR(engine.GainOf(source, 1), c.gain, 1e-5f) << c.blend << " @ " << c.distance;
  }
  // What the device gets is the same number, times the listener's volume.
  source.spatialBlend = 1;
  source.position = {0, 1, 7};
  engine.Listener().volume = 0.5f;
  source.Play();
  Step(1);
  EXPECT_NEAR(device.Voices().at(0).gain, 0.25f, 1e-5f);
}

TEST_F(AudioEngineTest, MuteAndGroupsScaleTheGain) {
  AudioMixer mixer;
  auto music = mixer.AddGroup("Music");
  mixer.ExposeVolume("MusicVolume", "Music");
  source.clip = Clip("day", 5);
  source.outputAudioMixerGroup = music;
  source.volume = 3;  // heard as 1
  source.Play();
  Step(1);
  EXPECT_FLOAT_EQ(device.Voices()[0].gain, 1);

  mixer.SetFloat("MusicVolume", -6.0206f);
  Step(1);
  // -6.0206 dB is a factor of 10^(-6.0206 / 20) = 0.5. The change reaches a voice that is already
  // sounding.
  EXPECT_NEAR(device.Voices()[0].gain, 0.5f, 1e-4f);
  mixer.SetFloat("MusicVolume", -80);
  Step(1);
  EXPECT_EQ(device.Voices()[0].gain, 0);

  mixer.SetFloat("MusicVolume", 0);
  source.mute = true;
  Step(5);
  EXPECT_EQ(device.Voices()[0].gain, 0);
  // Seven steps followed the one that started the clip, so 0.7 s: time ran on at -80 dB as well as
  // under mute.
  EXPECT_NEAR(source.GetTime(), 0.7f, 1e-5f);  // muted, not paused
}

TEST_F(AudioEngineTest, PanAndDopplerFollowTheListener) {
  source.clip = Clip("howl", 5);
  source.spatialBlend = 1;
  // Keeps the source, 10 m away, well inside the range where it can be heard.
  source.maxDistance = 100;
  source.position = {10, 0, 0};
  source.Play();
  Step(1);
  EXPECT_NEAR(device.Voices()[0].pan, 1, 1e-5f);  // to the right
  engine.Listener().rotation = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
  Step(1);
  EXPECT_NEAR(device.Voices()[0].pan, -1, 1e-5f);  // turned round: now on the left
  EXPECT_NEAR(device.Voices()[0].pitch, 1, 1e-5f);

  // Moving towards the listener at 34.3 m/s (a tenth of the speed of sound) raises the pitch.
  source.position.x -= 3.43f;
  Step(1);
  // Speed comes from the change of position between updates: 3.43 m in 0.1 s. The pitch factor is
  // 343 / (343 - 34.3) = 1 / 0.9, about 1.11.
  EXPECT_NEAR(device.Voices()[0].pitch, 1 / 0.9f, 1e-3f);
  // The next move is just as fast, so a pitch of 1 shows that level 0 switches the shift off.
  source.dopplerLevel = 0;
  source.position.x -= 3.43f;
  Step(1);
  EXPECT_FLOAT_EQ(device.Voices()[0].pitch, 1);
}

TEST_F(AudioEngineTest, DetachedSourcesAreNotHeard) {
  source.clip = Clip("clip", 5);
  source.Play();
  Step(1);
  engine.Detach(source);
  EXPECT_FALSE(source.IsAttached());
  Step(1);
  EXPECT_TRUE(device.Voices().empty());
  engine.Attach(source);
  // Detaching dropped the voice but left the source in its playing state, so it sounds again
  // without another Play.
  Step(1);
  EXPECT_EQ(device.Played().size(), 2u);  // heard again, as a new sound
  {
    // Its destructor takes it out of the engine at the end of this block, which brings the count
    // back to 1.
    AudioSourceState shortLived;
    engine.Attach(shortLived);
    EXPECT_EQ(engine.SourceCount(), 2u);
  }
  EXPECT_EQ(engine.SourceCount(), 1u);
}

}  // namespace
}  // namespace engine
