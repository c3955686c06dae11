#include "platform/audio/AudioSamples.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

AudioSamples::AudioSamples(std::string name, int sampleRate, int channels,
                           std::vector<int16_t> samples)
    : name(std::move(name)),
      sampleRate(sampleRate),
      channels(channels),
      samples(std::move(samples)) {
  assert(channels == 1 || channels == 2);
  assert(sampleRate > 0);
  assert(this->samples.size() % size_t(channels) == 0);
}

std::shared_ptr<const AudioSamples> AudioSamples::FromPcm16(std::string name, int sampleRate,
                                                            int channels,
                                                            std::vector<int16_t> samples) {
  return std::make_shared<const AudioSamples>(std::move(name), sampleRate, channels,
                                              std::move(samples));
}

std::shared_ptr<const AudioSamples> AudioSamples::FromFloats(std::string name, int sampleRate,
                                                             int channels,
                                                             std::span<const float> samples) {
  std::vector<int16_t> pcm(samples.size());
  std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
    return int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
  });
  return FromPcm16(std::move(name), sampleRate, channels, std::move(pcm));
}

}  // namespace engine
