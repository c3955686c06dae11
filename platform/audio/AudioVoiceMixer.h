#pragma once
// The software mix behind the SDL device: keeps a play cursor per voice, resamples each clip to
// the output rate at the voice's pitch (linear interpolation), applies gain and pan, and sums
// everything into interleaved stereo floats.
//
// Apply() runs on the main thread and Render() on the audio thread; the caller serialises them
// (the SDL device holds SDL's device lock around Apply). Render neither allocates nor frees: clips
// are only released in Apply.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/audio/AudioVoice.h"

namespace engine {

class AudioVoiceMixer {
 public:
  static constexpr int kMaxVoices = 128;  // voices beyond this are not heard

  explicit AudioVoiceMixer(int outputRate);

  void Apply(std::span<const AudioVoice> voices);
  // Writes `frames` stereo frames (2 x frames floats), clipped to -1..1.
  void Render(float* out, int frames);
  int OutputRate() const { return outputRate; }
  int LiveVoices() const;

 private:
  struct Slot {
    uint64_t id = 0;
    std::shared_ptr<const AudioSamples> samples;
    double cursor = 0;  // in source frames
    uint32_t seek = 0;
    float pitch = 1;
    float gain = 0;       // reached at the end of the next block
    float heardGain = 0;  // at the end of the last block: gain changes ramp over a block
    float pan = 0;
    bool loop = false;
    bool paused = false;
    bool finished = false;  // a non-looping clip ran out before the engine said so
    bool live = false;
    bool seen = false;
  };
  void MixSlot(Slot& slot, float* out, int frames) const;

  int outputRate;
  std::vector<Slot> slots;
};

}  // namespace engine
