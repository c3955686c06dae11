#pragma once
// Where sound goes: the null device (headless runs and tests) or SDL audio (the window).

#include <span>
#include <string_view>

#include "platform/audio/AudioVoice.h"

namespace engine {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual std::string_view Name() const = 0;  // "null", "sdl:pulseaudio", "sdl:dummy", ...
  // Every frame, from the main thread: the complete set of voices sounding now. `clock` is the
  // engine's real time in seconds. Voices absent from the set stop.
  virtual void Submit(std::span<const AudioVoice> voices, double clock) = 0;
};

}  // namespace engine
