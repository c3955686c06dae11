#pragma once
// A sound's samples in memory: 16-bit PCM frames, mono or stereo, at their own rate.
//
// Immutable once made and shared (std::shared_ptr<const AudioSamples>): a playing voice, and the
// SDL device's mixing thread, keep their own reference, so the AudioClip asset that holds them may
// be unloaded while they still sound.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioSamples {
 public:
  // `samples` are interleaved frames (L R L R ... for stereo). Asserts on channels other than 1
  // or 2, a non-positive rate or a sample count that is not a whole number of frames.
  static std::shared_ptr<const AudioSamples> FromPcm16(std::string name, int sampleRate,
                                                       int channels, std::vector<int16_t> samples);
  // The same over `count` samples that `samples` keeps alive (a file's buffer, read in place).
  static std::shared_ptr<const AudioSamples> FromPcm16(std::string name, int sampleRate,
                                                       int channels,
                                                       std::shared_ptr<const int16_t> samples,
                                                       size_t count);
  // Generated sounds: floats in -1..1 (clipped), converted to 16-bit.
  static std::shared_ptr<const AudioSamples> FromFloats(std::string name, int sampleRate,
                                                        int channels,
                                                        std::span<const float> samples);

  const std::string& Name() const { return name; }
  int SampleRate() const { return sampleRate; }
  int Channels() const { return channels; }
  int64_t Frames() const { return int64_t(count) / channels; }
  float Length() const { return float(double(Frames()) / sampleRate); }        // seconds
  std::span<const int16_t> Samples() const { return {samples.get(), count}; }  // interleaved
  // One sample as a float in -1..1; frame in [0, Frames()), channel in [0, Channels()).
  float Sample(int64_t frame, int channel) const {
    return float(samples.get()[size_t(frame * channels + channel)]) * (1.0f / 32768.0f);
  }

  AudioSamples(std::string name, int sampleRate, int channels,
               std::shared_ptr<const int16_t> samples, size_t count);

 private:
  std::string name;
  int sampleRate;
  int channels;
  std::shared_ptr<const int16_t> samples;  // `count` of them
  size_t count;
};

}  // namespace engine
