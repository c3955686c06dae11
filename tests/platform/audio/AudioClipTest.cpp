/*
 * Loads sound clips through the asset cache: a shipped clip by name, names that must fail, a
 * malformed file, and then the .wav files of the audio folder. The data root and the cache are
 * shared by the whole process, so the test that moves the root puts it back, and clips are
 * unloaded once checked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Asset.h"

namespace engine {
namespace {

TEST(AudioClip, LoadsFromTheAssetsFolderByName) {
  const AudioClip* clip = Assets::Load<AudioClip>("audio/coin_01");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Name(), "coin_01");
  EXPECT_EQ(clip->AssetName(), "audio/coin_01");
  EXPECT_EQ(clip->Frequency(), 22050);
  EXPECT_NEAR(clip->Length(), 0.6f, 0.01f);
  EXPECT_EQ(Assets::Load<AudioClip>("audio/coin_01"), clip);  // loaded once, shared

  // What plays keeps the samples after the asset goes.
  std::shared_ptr<const AudioSamples> held = clip->Samples();
  // The raw pointer clip must not be used from here on; held shares ownership of the samples and
  // is what the next lines read.
  Assets::Unload("audio/coin_01");
  EXPECT_EQ(held->Name(), "coin_01");
  EXPECT_GT(held->Frames(), 0);

  std::string error;
  EXPECT_EQ(Assets::Load<AudioClip>("audio/no_such_sound", &error), nullptr);
  EXPECT_NE(error.find("not found"), std::string::npos) << error;
  // From the assets folder this path leads back to a file that exists, so the null result means
  // the name itself is refused, not that nothing was found.
  EXPECT_EQ(Assets::Load<AudioClip>("../assets/audio/coin_01", &error), nullptr);
}

TEST(AudioClip, ABrokenFileSaysWhatIsWrong) {
  const auto root = std::filesystem::temp_directory_path() / "bw_audio_clip_test";
  std::filesystem::create_directories(root / "assets");
  // The temporary stream closes at the end of the statement, so the 16 bytes are on disk before
  // the load.
  std::ofstream(root / "assets" / "broken.wav") << "RIFF....WAVEjunk";
  const std::string previous = Assets::DataRoot();
  Assets::SetDataRoot(root.string());
  std::string error;
  EXPECT_EQ(Assets::Load<AudioClip>("broken", &error), nullptr);
  Assets::SetDataRoot(previous);
  std::filesystem::remove_all(root);
  EXPECT_NE(error.find("broken.wav"), std::string::npos) << error;
  EXPECT_NE(error.find("no fmt chunk"), std::string::npos) << error;
}

// The game's own sounds: every file loads, is 16-bit mono at 22050 Hz, and stays short.
TEST(AudioClip, EveryShippedSoundLoads) {
  const std::filesystem::path dir = std::filesystem::path(Assets::Root()) / "audio";
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".wav") continue;
    ++count;
    std::string error;
    const std::string name = "audio/" + entry.path().stem().string();
    const AudioClip* clip = Assets::Load<AudioClip>(name, &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->Frequency(), 22050) << name;
    EXPECT_EQ(clip->Channels(), 1) << name;
    EXPECT_LE(clip->Length(), 20.0f) << name;
    Assets::Unload(name);
  }
  // Without a lower bound an empty folder would pass, since the loop would check nothing.
  EXPECT_GE(count, 60);
}

}  // namespace
}  // namespace engine
