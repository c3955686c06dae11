#include "platform/audio/SdlAudioDevice.h"

#include <SDL.h>
#include <fmt/format.h>

#include "platform/audio/AudioBackend.h"

namespace engine {
namespace {
// The programs that open a window link this library whole; from their start on, the SDL
// backend opens this device.
const SdlDeviceOpener kReplacedOpener = ProvideSdlDevices(
    [](const std::string& driver, std::string& error) -> std::unique_ptr<AudioDevice> {
      return SdlAudioDevice::Open(driver, error);
    });
}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(const std::string& driver,
                                                     std::string& error) {
  // The driver hint is read only while the subsystem starts; reset it at once so that a later
  // attempt (or another module) starts clean.
  if (!driver.empty())
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
  const int initResult = SDL_InitSubSystem(SDL_INIT_AUDIO);
  if (!driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  const std::string label = driver.empty() ? "default" : driver;
  if (initResult != 0) {
    error = fmt::format("SDL audio driver '{}' did not start: {}", label, SDL_GetError());
    return nullptr;
  }

  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(kOutputRate));
  SDL_AudioSpec want{};
  want.freq = kOutputRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = device.get();
  // No "allow changes" flags: SDL converts to whatever the hardware takes, so the mixer always
  // renders 48 kHz stereo floats.
  device->deviceId = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device->deviceId == 0) {
    error = fmt::format("SDL audio driver '{}' opened no output: {}", label, SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  const char* current = SDL_GetCurrentAudioDriver();
  device->name = fmt::format("sdl:{}", current ? current : label);
  SDL_PauseAudioDevice(device->deviceId, 0);
  error.clear();
  return device;
}

SdlAudioDevice::SdlAudioDevice(int rate) : mixer(rate) {}

SdlAudioDevice::~SdlAudioDevice() {
  // Only a device that opened holds the subsystem (Open() releases it on failure).
  if (deviceId == 0) return;
  SDL_CloseAudioDevice(deviceId);  // waits for the callback to finish
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Callback(void* self, uint8_t* stream, int length) {
  auto* device = static_cast<SdlAudioDevice*>(self);
  const int frames = length / int(2 * sizeof(float));
  device->mixer.Render(reinterpret_cast<float*>(stream), frames);
  device->mixedFrames += uint64_t(frames);
}

void SdlAudioDevice::Submit(std::span<const AudioVoice> voices, double /*clock*/) {
  SDL_LockAudioDevice(deviceId);
  mixer.Apply(voices);
  SDL_UnlockAudioDevice(deviceId);
}

}  // namespace engine
