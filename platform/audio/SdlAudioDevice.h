#pragma once
// SDL2 audio output: a stereo float stream fed by AudioVoiceMixer from SDL's audio thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioVoiceMixer.h"

namespace engine {

class SdlAudioDevice final : public AudioDevice {
 public:
  // Starts SDL's audio with `driver` ("" lets SDL choose, which honours SDL_AUDIODRIVER) and
  // opens the default output. Returns nullptr and says why in `error` when nothing opens.
  static std::unique_ptr<SdlAudioDevice> Open(const std::string& driver, std::string& error);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  std::string_view Name() const override { return name; }
  void Submit(std::span<const AudioVoice> voices, double clock) override;
  int OutputRate() const { return mixer.OutputRate(); }
  uint64_t MixedFrames() const { return mixedFrames.load(); }  // rendered by the audio thread

 private:
  static constexpr int kOutputRate = 48000;
  explicit SdlAudioDevice(int rate);
  static void Callback(void* self, uint8_t* stream, int length);

  uint32_t deviceId = 0;
  std::string name;
  AudioVoiceMixer mixer;
  std::atomic<uint64_t> mixedFrames{0};
};

}  // namespace engine
