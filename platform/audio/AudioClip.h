#pragma once
// A sound as the game refers to it: an asset loaded by name from data/assets (WAV files,
// "@audio/chop_01" in data), or made in code. Its samples are shared with whatever plays them.

#include <memory>
#include <span>
#include <string>

#include "platform/audio/AudioSamples.h"
#include "platform/engine/Asset.h"

namespace engine {

class AudioClip final : public Asset {
 public:
  explicit AudioClip(std::shared_ptr<const AudioSamples> samples);  // never empty
  // A generated clip: floats in -1..1, interleaved when stereo.
  static std::unique_ptr<AudioClip> Create(std::string name, int frequency, int channels,
                                           std::span<const float> samples);

  const std::string& Name() const { return samples->Name(); }  // the file's name: "chop_01"
  float Length() const { return samples->Length(); }           // seconds
  int Frequency() const { return samples->SampleRate(); }      // Hz
  int Channels() const { return samples->Channels(); }
  int64_t SampleFrames() const { return samples->Frames(); }
  const std::shared_ptr<const AudioSamples>& Samples() const { return samples; }

 private:
  std::shared_ptr<const AudioSamples> samples;
};

}  // namespace engine
