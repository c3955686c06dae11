/*
 * Makes clips from WAV files or generated floats; both ways end in the constructor that takes
 * shared samples.
 */
#include "platform/audio/AudioClip.h"

#include <cassert>

#include "platform/audio/WavFile.h"

namespace engine {
namespace {

std::unique_ptr<Asset> LoadWavAsset(const std::string& path, std::string& error) {
  WavLoadResult result = LoadWavFile(path);
  if (!result) {
    // A null asset tells the caller the load failed, and the reason travels in the error string.
    error = result.error;
    return nullptr;
  }
  return std::make_unique<AudioClip>(std::move(result.samples));
}

// WAV files under data/assets load as clips by name; executables link this library whole.
const bool wavLoaderRegistered = (Assets::RegisterLoader(".wav", &LoadWavAsset), true);

}  // namespace

AudioClip::AudioClip(std::shared_ptr<const AudioSamples> samples) : samples(std::move(samples)) {
  // Needs the member: the parameter of the same name was moved from and is empty by now.
  assert(this->samples);
}

std::unique_ptr<AudioClip> AudioClip::Create(std::string name, int frequency, int channels,
                                             std::span<const float> samples) {
  return std::make_unique<AudioClip>(
      AudioSamples::FromFloats(std::move(name), frequency, channels, samples));
}

}  // namespace engine
