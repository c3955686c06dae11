#include "platform/audio/AudioBackend.h"

#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/SdlAudioDevice.h"

namespace engine {

AudioDeviceOpenResult OpenAudioDevice(AudioBackend backend,
                                      std::span<const std::string_view> sdlDrivers) {
  AudioDeviceOpenResult result;
  if (backend == AudioBackend::Sdl) {
    for (std::string_view driver : sdlDrivers) {
      std::string error;
      if (auto device = SdlAudioDevice::Open(std::string(driver), error)) {
        result.device = std::move(device);
        return result;
      }
      if (!result.message.empty()) result.message += "; ";
      result.message += error;
    }
    result.message += "; playing no sound";
  }
  result.device = std::make_unique<NullAudioDevice>();
  return result;
}

}  // namespace engine
