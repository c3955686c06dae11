#include <gtest/gtest.h>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/NullAudioDevice.h"

namespace engine {
namespace {

TEST(AudioBackend, NullIsTheHeadlessChoice) {
  AudioDeviceOpenResult r = OpenAudioDevice(AudioBackend::Null);
  ASSERT_TRUE(r.device);
  EXPECT_EQ(r.device->Name(), "null");
  EXPECT_TRUE(r.message.empty());
}

// Test machines have no sound card: SDL's own choice fails, the silent driver or the null
// device takes over, and a frame of sound goes through whichever it is.
TEST(AudioBackend, SdlNeverFailsToOpen) {
  AudioDeviceOpenResult r = OpenAudioDevice(AudioBackend::Sdl);
  ASSERT_TRUE(r.device);
  const std::string_view name = r.device->Name();
  EXPECT_TRUE(name.starts_with("sdl:") || name == "null") << name;

  AudioEngine engine(std::move(r.device));
  AudioSourceState source;
  engine.Attach(source);
  auto tone = AudioClip::Create("tone", 22050, 1, std::vector<float>(2205, 0.1f));
  source.clip = tone.get();
  source.Play();
  for (int i = 0; i < 3; ++i) engine.Update(1.0f / 60);
  EXPECT_TRUE(source.IsPlaying());
}

TEST(AudioBackend, FallsBackToNullWhenNoDriverStarts) {
  const std::string_view drivers[] = {"no-such-driver", "nor-this-one"};
  AudioDeviceOpenResult r = OpenAudioDevice(AudioBackend::Sdl, drivers);
  ASSERT_TRUE(r.device);
  EXPECT_EQ(r.device->Name(), "null");
  EXPECT_NE(r.message.find("no-such-driver"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("nor-this-one"), std::string::npos) << r.message;

  // And SDL audio still opens afterwards: the failed attempts left nothing behind.
  const std::string_view dummy[] = {"dummy"};
  EXPECT_EQ(OpenAudioDevice(AudioBackend::Sdl, dummy).device->Name(), "sdl:dummy");
}

}  // namespace
}  // namespace engine
