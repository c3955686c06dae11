/*
 * Runs audio sources and a listener as components of a loaded scene, with the world stepping them
 * and a null device recording the outcome. The fixture builds a small data folder, points the
 * asset root at it and loads the scene; each test then moves objects, plays clips or switches
 * things off, steps the world and reads the device. The asset cache, the data root, the log and
 * the listener's pause are global, so the fixture sets them up before a test, and puts back or
 * clears the first two and the pause after it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

namespace engine {
namespace {

// A camera with the listener at head height, a fire crackling 11 m ahead (heard at half volume:
// linear roll-off from 1 to 21 m) and a pup's voice beside it that plays only when told.
const char* kScene = R"({
  "objects": [
    {"name": "Camera", "position": [0, 1.6, 0], "components": [{"type": "AudioListener"}]},
    {"name": "Campfire", "position": [0, 1.6, 11], "components": [{"type": "AudioSource", "fields": {
      "clip": "@audio/fire_crackle_loop", "loop": true, "volume": 0.8, "spatialBlend": 1,
      "minDistance": 1, "maxDistance": 21, "dopplerLevel": 0,
      "outputAudioMixerGroup": {"mixer": "@GameMixer", "group": "World"}}}]},
    {"name": "Pup", "position": [0, 1.6, 11], "components": [{"type": "AudioSource", "fields": {
      "playOnAwake": false, "spatialBlend": 1, "minDistance": 1, "maxDistance": 21,
      "outputAudioMixerGroup": {"mixer": "@GameMixer", "group": "Voices"}}}]},
    {"name": "Hud", "components": [{"type": "AudioSource", "fields": {
      "playOnAwake": false, "ignoreListenerPause": true,
      "outputAudioMixerGroup": {"mixer": "@GameMixer", "group": "UI"}}}]}
  ]
})";

// A data folder of its own: the scene above, the game's mixer and two of its sounds.
class AudioScene : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path real = Assets::DataRoot();
    // The process id keeps test programs running at the same time out of each other's folders.
    root = std::filesystem::temp_directory_path() / ("bw-audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "assets" / "audio");
    std::filesystem::create_directories(root / "scenes");
    for (const char* file : {"GameMixer.json", "audio/fire_crackle_loop.wav",
                             "audio/pup_yip_01.wav", "audio/ui_click_01.wav"})
      std::filesystem::copy_file(real / "assets" / file, root / "assets" / file);
    std::ofstream(root / "scenes" / "Clearing.json") << kScene;
    previousRoot = real.string();
    // Empties the cache before the root changes; otherwise an asset loaded earlier from the real
    // folder would be served in place of the copy.
    Assets::UnloadAll();
    Assets::SetDataRoot(root.string());
    Log::Clear();
    // The pause is static and outlives any world, so one left on would hold this test's sounds.
    AudioListener::SetPause(false);
    world = std::make_unique<World>();
    ASSERT_TRUE(world->LoadScene("Clearing")) << world->LastSceneError();
    device = world->GetSystem<AudioSystem>().GetNullDevice();
    ASSERT_NE(device, nullptr);
  }
  // The world goes first, since its sources refer to clips and mixer groups that UnloadAll frees.
  // GoogleTest calls this even if an ASSERT in SetUp failed; previousRoot is set before the first
  // of those.
  void TearDown() override {
    world.reset();
    AudioListener::SetPause(false);
    Assets::UnloadAll();
    Assets::SetDataRoot(previousRoot);
    std::filesystem::remove_all(root);
  }
  // The two times differ when the game is slowed or paused: scaledDt is game time, realDt is the
  // time that sound follows.
  void Step(int frames, float scaledDt = 0.1f, float realDt = 0.1f) {
    for (int i = 0; i < frames; ++i) world->StepWith(scaledDt, realDt);
  }
  // The object must exist in the scene and carry an AudioSource: both lookups are dereferenced
  // unchecked.
  AudioSource& Source(const char* object) {
    return *world->FindObjectByName(object)->GetComponent<AudioSource>();
  }
  // The cache owns the clip; the pointer holds until UnloadAll in TearDown.
  const AudioClip* Clip(const char* name) { return Assets::Load<AudioClip>(name); }

  std::filesystem::path root;
  std::string previousRoot;
  std::unique_ptr<World> world;
  // Belongs to the world's audio system, so it is valid only while world is.
  NullAudioDevice* device = nullptr;
};

TEST_F(AudioScene, DistantSourcesAreHeardAttenuated) {
  Step(1);
  ASSERT_EQ(device->Played().size(), 1u);  // the fire plays on awake; the pup waits
  const AudioPlayRecord& fire = device->Played()[0];
  EXPECT_EQ(fire.clip, "fire_crackle_loop");
  EXPECT_EQ(fire.group, "World");
  EXPECT_TRUE(fire.loop);
  EXPECT_FALSE(fire.oneShot);
  // At 11 m the roll-off is (21 - 11) / (21 - 1) = 0.5, and the source's volume is 0.8.
  EXPECT_NEAR(fire.gain, 0.8f * 0.5f, 1e-4f);
  EXPECT_NEAR(fire.position.z, 11, 1e-5f);

  Source("Pup").PlayOneShot(Clip("audio/pup_yip_01"), 0.6f);
  Step(1);
  ASSERT_EQ(device->Played().size(), 2u);
  const AudioPlayRecord& yip = device->Played()[1];
  EXPECT_EQ(yip.clip, "pup_yip_01");
  EXPECT_EQ(yip.group, "Voices");
  EXPECT_TRUE(yip.oneShot);
  EXPECT_FLOAT_EQ(yip.volumeScale, 0.6f);
  EXPECT_NEAR(yip.gain, 0.6f * 0.5f, 1e-4f);

  // Walking up to the fire: from 6 m it is at three quarters.
  world->FindObjectByName("Camera")->GetTransform().SetPosition({0, 1.6f, 5});
  Step(1);
  // The camera is now 6 m away: (21 - 6) / 20 = 0.75.
  EXPECT_NEAR(device->Voices()[0].gain, 0.8f * 0.75f, 1e-4f);

  // The mixer's switches reach what is playing.
  Assets::Load<AudioMixer>("GameMixer")->SetFloat("nShPvhL", -80);
  Step(1);
  // Voice 0 is the fire, in group World, so this parameter silences that group as well.
  EXPECT_EQ(device->Voices()[0].gain, 0);
}

TEST_F(AudioScene, SoundRunsOnRealTimeAndStopsOnlyForTheListenersPause) {
  Step(1);
  AudioSource& fire = Source("Campfire");
  Step(5, /*scaledDt=*/0, /*realDt=*/0.1f);  // the game is paused: time scale 0
  EXPECT_NEAR(fire.GetTime(), 0.5f, 1e-4f);

  AudioSource& hud = Source("Hud");
  // Set before the two one-shots, so they start under the pause: the click sounds at once because
  // its source ignores the pause, while the yip is held from the beginning.
  AudioListener::SetPause(true);
  hud.PlayOneShot(Clip("audio/ui_click_01"));
  Source("Pup").PlayOneShot(Clip("audio/pup_yip_01"));
  Step(1);
  EXPECT_TRUE(fire.IsPlaying());
  EXPECT_NEAR(fire.GetTime(), 0.5f, 1e-4f);
  const auto& voices = device->Voices();
  ASSERT_EQ(voices.size(), 3u);
  // Three voices are listed, held or not: the fire, the yip and the click. Only the click may be
  // unpaused.
  for (const AudioVoice& v : voices)
    EXPECT_EQ(v.paused, v.samples->Name() != "ui_click_01") << v.samples->Name();

  AudioListener::SetPause(false);
  Step(2);
  EXPECT_NEAR(fire.GetTime(), 0.7f, 1e-4f);
}

TEST_F(AudioScene, DisablingStopsAndEnablingPlaysOnAwakeAgain) {
  Step(1);
  GameObject& campfire = *world->FindObjectByName("Campfire");
  campfire.SetActive(false);
  Step(1);
  EXPECT_TRUE(device->Voices().empty());
  EXPECT_FALSE(Source("Campfire").IsPlaying());

  // A refused Play is not remembered either: the later count of two plays is made up of the first
  // start and the one on enabling.
  Source("Campfire").Play();  // inactive: refused, and said once
  Source("Campfire").Play();
  // Counts from zero because SetUp cleared the log after the asset root was changed.
  EXPECT_EQ(Log::Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(Log::Contains("Can not play a disabled audio source"));

  campfire.SetActive(true);
  Step(1);
  EXPECT_EQ(device->Played().size(), 2u);
  EXPECT_EQ(device->Voices().size(), 1u);

  world->Destroy(campfire);
  Step(1);  // destruction waits for the end of the frame, after this frame's sound
  Step(1);
  EXPECT_TRUE(device->Voices().empty());
}

TEST_F(AudioScene, TheSourceFollowsItsObjectAndTheListenerItsCamera) {
  AudioSource& pup = Source("Pup");
  pup.clip = Clip("audio/pup_yip_01");
  // Keeps the voice alive over the steps below, however short the yip is.
  pup.loop = true;
  pup.Play();
  // The fire and the pup both start in this step. The pup comes later in the scene, so its record
  // is the last one, which the lookup by Played().back() relies on.
  Step(1);
  GameObject& pupObject = *world->FindObjectByName("Pup");
  pupObject.GetTransform().SetPosition({5, 1.6f, 0});  // to the camera's right
  Step(1);
  const AudioVoice* voice = device->FindVoice(device->Played().back().voiceId);
  ASSERT_NE(voice, nullptr);
  EXPECT_NEAR(voice->position.x, 5, 1e-5f);
  EXPECT_NEAR(voice->pan, 1, 1e-4f);
  // The height is the same as the camera's, so the distance is exactly the 5 m along x.
  EXPECT_NEAR(voice->gain, 0.8f, 1e-4f);  // 5 m: (21 - 5) / 20
}

}  // namespace
}  // namespace engine
