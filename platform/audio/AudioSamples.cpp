/*
 * Wraps 16-bit samples and their format in a shared, immutable object. The vector and float
 * factories both funnel into the pointer-and-count one, floats being converted to a vector first,
 * so the constructor's asserts cover each route.
 */
#include "platform/audio/AudioSamples.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

AudioSamples::AudioSamples(std::string name, int sampleRate, int channels,
                           std::shared_ptr<const int16_t> samples, size_t count)
    : name(std::move(name)),
      sampleRate(sampleRate),
      channels(channels),
      samples(std::move(samples)),
      count(count) {
  assert(channels == 1 || channels == 2);
  assert(sampleRate > 0);
  assert(count % size_t(channels) == 0);
}

std::shared_ptr<const AudioSamples> AudioSamples::FromPcm16(std::string name, int sampleRate,
                                                            int channels,
                                                            std::vector<int16_t> samples) {
  // The vector moves to the heap and the sample pointer shares its ownership, so the buffer lives
  // as long as the last copy of that pointer. Address and size are read before the owner is moved
  // away.
  auto owner = std::make_shared<const std::vector<int16_t>>(std::move(samples));
  const int16_t* first = owner->data();
  const size_t count = owner->size();
  return FromPcm16(std::move(name), sampleRate, channels,
                   std::shared_ptr<const int16_t>(std::move(owner), first), count);
}

std::shared_ptr<const AudioSamples> AudioSamples::FromPcm16(std::string name, int sampleRate,
                                                            int channels,
                                                            std::shared_ptr<const int16_t> samples,
                                                            size_t count) {
  return std::make_shared<const AudioSamples>(std::move(name), sampleRate, channels,
                                              std::move(samples), count);
}

std::shared_ptr<const AudioSamples> AudioSamples::FromFloats(std::string name, int sampleRate,
                                                             int channels,
                                                             std::span<const float> samples) {
  std::vector<int16_t> pcm(samples.size());
  std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
    // Clamping first keeps the product within int16_t. Full scale is 32767 on both sides: 1 gives
    // 32767, -1 gives -32767, and 0.5 gives 16383.5, rounded away from zero to 16384.
    return int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
  });
  return FromPcm16(std::move(name), sampleRate, channels, std::move(pcm));
}

}  // namespace engine
