#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/SdlAudioDevice.h"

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

// The headless driver links no SDL: asking it for SDL audio plays nothing and says so.
TEST(AudioBackend, AProgramWithoutSdlAudioGetsTheNullDevice) {
  const SdlDeviceOpener linked = ProvideSdlDevices(nullptr);
  AudioDeviceOpenResult r = OpenAudioDevice(AudioBackend::Sdl);
  ProvideSdlDevices(linked);
  ASSERT_TRUE(r.device);
  EXPECT_EQ(r.device->Name(), "null");
  EXPECT_EQ(r.message, "SDL audio is not part of this program; playing no sound");
  EXPECT_TRUE(linked) << "this test links the SDL device, which registers itself";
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

// SDL's silent driver still runs the audio thread: voices handed over are mixed there.
TEST(AudioBackend, TheSdlDeviceMixesOnItsThread) {
  std::string error;
  auto device = SdlAudioDevice::Open("dummy", error);
  ASSERT_TRUE(device) << error;
  SdlAudioDevice& sdl = *device;
  AudioEngine engine(std::move(device));
  AudioSourceState source;
  engine.Attach(source);
  auto tone = AudioClip::Create("tone", 22050, 1, std::vector<float>(22050, 0.1f));
  source.clip = tone.get();
  source.loop = true;
  source.Play();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (sdl.MixedFrames() < 4096 && std::chrono::steady_clock::now() < until) {
    engine.Update(0.01f);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_GE(sdl.MixedFrames(), 4096u);
  source.Stop();
  engine.Update(0.01f);
}

}  // namespace
}  // namespace engine
