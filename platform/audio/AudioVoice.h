#pragma once
// One sound that is sounding now, as the engine hands it to a device each frame: the device mixes
// (or records) the set it is given and forgets voices that are no longer in it.

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <string_view>

#include "platform/audio/AudioSamples.h"

namespace engine {

struct AudioVoice {
  uint64_t id = 0;  // unique for the whole run; a restart is a new voice
  std::shared_ptr<const AudioSamples> samples;  // never empty
  float time = 0;                               // seconds into the clip, as the source counts them
  uint32_t seek = 0;                            // changes when the source jumps to another time
  float pitch = 1;                              // playback rate, Doppler included
  float gain = 1;                               // final linear gain: everything multiplied in
  float pan = 0;                                // -1 left .. 0 centre .. 1 right
  bool loop = false;
  bool paused = false;   // by the source or by the listener's pause
  bool started = false;  // true on the first frame the voice is handed over

  // What the source asked for, kept for the null device's record and for tests.
  bool oneShot = false;
  float volume = 1;       // the source's volume (mute not applied)
  float volumeScale = 1;  // PlayOneShot's scale; 1 for Play
  float spatialBlend = 0;
  glm::vec3 position{0.0f};
  std::string_view group;  // output group's name; valid during Submit only
};

}  // namespace engine
