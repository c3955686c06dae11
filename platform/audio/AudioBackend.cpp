/*
 * Chooses the audio device through an opener function held in a static, so this code names no SDL
 * type of its own and falls back to the null device.
 */
#include "platform/audio/AudioBackend.h"

#include <utility>

#include "platform/audio/NullAudioDevice.h"

namespace engine {
namespace {
SdlDeviceOpener& SdlOpener() {
  // Starts as null, which OpenAudioDevice reads as a program without SDL audio.
  static SdlDeviceOpener opener = nullptr;
  return opener;
}
}  // namespace

SdlDeviceOpener ProvideSdlDevices(SdlDeviceOpener opener) {
  return std::exchange(SdlOpener(), opener);
}

AudioDeviceOpenResult OpenAudioDevice(AudioBackend backend,
                                      std::span<const std::string_view> sdlDrivers) {
  AudioDeviceOpenResult result;
  if (backend == AudioBackend::Sdl && !SdlOpener()) {
    result.message = "SDL audio is not part of this program; playing no sound";
  } else if (backend == AudioBackend::Sdl) {
    for (std::string_view driver : sdlDrivers) {
      std::string error;
      if (auto device = SdlOpener()(std::string(driver), error)) {
        result.device = std::move(device);
        return result;
      }
      if (!result.message.empty()) result.message += "; ";
      // Errors pile up in driver order. If the second driver opens, the first one's error stays in
      // the message beside a working device.
      result.message += error;
    }
    result.message += "; playing no sound";
  }
  result.device = std::make_unique<NullAudioDevice>();
  return result;
}

}  // namespace engine
