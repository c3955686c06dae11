#include "platform/audio/WavFile.h"

#include <fmt/format.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace engine {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMinRate = 8000;
constexpr int kMaxRate = 192000;

uint16_t ReadU16(const uint8_t* p) {
  return uint16_t(p[0] | (p[1] << 8));
}
uint32_t ReadU32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

struct Format {
  int channels;
  int sampleRate;
};

WavLoadResult Fail(std::string_view source, std::string_view what) {
  return {nullptr, fmt::format("Cannot load sound '{}': {}", source, what)};
}

}  // namespace

WavLoadResult DecodeWav(std::string name, std::span<const uint8_t> bytes, std::string_view source) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return Fail(source, "not a RIFF/WAVE file");

  std::optional<Format> format;
  size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + pos;
    const uint32_t size = ReadU32(chunk + 4);
    const size_t bodyStart = pos + 8;
    const size_t available = bytes.size() - bodyStart;

    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || available < 16) return Fail(source, "truncated fmt chunk");
      const uint8_t* f = chunk + 8;
      const uint16_t tag = ReadU16(f);
      const int channels = ReadU16(f + 2);
      const int rate = int(ReadU32(f + 4));
      const int blockAlign = ReadU16(f + 12);
      const int bits = ReadU16(f + 14);
      bool pcm = tag == kFormatPcm;
      // The extensible header carries the real format in the first two bytes of its sub-format.
      if (tag == kFormatExtensible && size >= 40 && available >= 40) pcm = ReadU16(f + 24) == 1;
      if (!pcm) return Fail(source, fmt::format("format tag {:#x} is not PCM", tag));
      if (bits != 16)
        return Fail(source, fmt::format("{}-bit samples; only 16-bit PCM is supported", bits));
      if (channels != 1 && channels != 2)
        return Fail(source,
                    fmt::format("{} channels; only mono and stereo are supported", channels));
      if (rate < kMinRate || rate > kMaxRate)
        return Fail(source, fmt::format("sample rate {} Hz is out of range", rate));
      if (blockAlign != channels * 2)
        return Fail(source,
                    fmt::format("block align {} does not match {} channels", blockAlign, channels));
      format = Format{channels, rate};
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!format) return Fail(source, "data chunk before the fmt chunk");
      if (size > available)
        return Fail(source, fmt::format("truncated: data chunk says {} bytes, file holds {}", size,
                                        available));
      const uint32_t frameBytes = uint32_t(format->channels) * 2;
      if (size == 0) return Fail(source, "no samples");
      if (size % frameBytes != 0)
        return Fail(source, "data chunk is not a whole number of sample frames");
      std::vector<int16_t> samples(size / 2);
      const uint8_t* d = bytes.data() + bodyStart;
      for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(ReadU16(d + 2 * i));
      return {AudioSamples::FromPcm16(std::move(name), format->sampleRate, format->channels,
                                      std::move(samples)),
              {}};
    }
    // Chunks are padded to an even size.
    pos = bodyStart + size_t(size) + (size & 1u);
  }
  return Fail(source, format ? "no data chunk" : "no fmt chunk");
}

WavLoadResult LoadWavFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(path.string(), "file not found or unreadable");
  // Read in large blocks, not a character at a time: the game loads megabytes of sound at
  // start-up.
  std::vector<uint8_t> bytes;
  std::error_code sizeUnknown;
  if (const auto size = std::filesystem::file_size(path, sizeUnknown); !sizeUnknown)
    bytes.reserve(size_t(size));
  constexpr size_t kBlock = size_t(1) << 16;
  for (;;) {
    const size_t used = bytes.size();
    bytes.resize(used + kBlock);
    in.read(reinterpret_cast<char*>(bytes.data() + used), std::streamsize(kBlock));
    bytes.resize(used + size_t(in.gcount()));
    if (!in) break;
  }
  return DecodeWav(path.stem().string(), bytes, path.string());
}

}  // namespace engine
