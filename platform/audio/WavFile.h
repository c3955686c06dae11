#pragma once
// Reading 16-bit PCM WAV files (mono or stereo, any rate from 8 to 192 kHz) into samples.
//
// Anything else is refused with a message that names the file and what is wrong with it, so a
// bad sound in data shows up in the log instead of as silence.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "platform/audio/AudioSamples.h"

namespace engine {

struct WavLoadResult {
  std::shared_ptr<const AudioSamples> samples;  // empty on failure
  std::string error;                            // empty on success
  explicit operator bool() const { return samples != nullptr; }
};

// `source` names the bytes in error messages (usually the file's path).
WavLoadResult DecodeWav(std::string name, std::span<const uint8_t> bytes, std::string_view source);
// The samples are named after the file's stem ("data/audio/chop_01.wav" -> "chop_01").
WavLoadResult LoadWavFile(const std::filesystem::path& path);

}  // namespace engine
