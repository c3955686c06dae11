#pragma once
// Choosing the device: headless runs and tests take the null device; the window asks for SDL,
// which falls back to SDL's silent "dummy" driver and then to the null device, so opening audio
// never fails on a machine without a sound card.
// The SDL device is a library of its own (engine_audio_sdl) that hands its opener over when it
// is linked, so a program without a window loads no SDL and the many libraries SDL pulls in.

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/audio/AudioDevice.h"

namespace engine {

enum class AudioBackend { Null, Sdl };

struct AudioDeviceOpenResult {
  std::unique_ptr<AudioDevice> device;  // never empty
  std::string message;                  // what failed on the way, for the log; "" when nothing did
};

// The SDL drivers tried in order; "" is SDL's own choice (which honours SDL_AUDIODRIVER).
inline constexpr std::string_view kDefaultSdlAudioDrivers[] = {"", "dummy"};

using SdlDeviceOpener = std::unique_ptr<AudioDevice> (*)(const std::string& driver,
                                                        std::string& error);
// Returns the opener it replaces; nullptr stands for a program without SDL audio.
SdlDeviceOpener ProvideSdlDevices(SdlDeviceOpener opener);

AudioDeviceOpenResult OpenAudioDevice(
    AudioBackend backend, std::span<const std::string_view> sdlDrivers = kDefaultSdlAudioDrivers);

}  // namespace engine
