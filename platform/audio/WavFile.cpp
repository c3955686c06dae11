#include "platform/audio/WavFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>

#include "platform/audio/detail/SampleBlocks.h"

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

// Where a sound's bytes come from. The chunks are walked through Read, so that a file's samples
// go from the file straight into their buffer instead of through a copy of the whole file.
class MemoryBytes {
 public:
  explicit MemoryBytes(std::span<const uint8_t> bytes) : bytes(bytes) {}
  size_t Size() const { return bytes.size(); }
  bool Read(size_t pos, size_t count, void* into) {
    std::memcpy(into, bytes.data() + pos, count);
    return true;
  }

 private:
  std::span<const uint8_t> bytes;
};

class FileBytes {
 public:
  // The chunk headers lie in the file's first few dozen bytes: they are read with its head, in
  // one read, instead of a seek and a refill of the stream's buffer for each.
  FileBytes(std::ifstream& in, size_t size) : in(in), size(size) {
    in.read(reinterpret_cast<char*>(head.data()), std::streamsize(std::min(size, head.size())));
    headRead = size_t(in.gcount());
    in.clear();  // a head cut short is read again, and fails again, where it is needed
  }
  size_t Size() const { return size; }
  // False when the file ends early (it shrank after its size was taken) or cannot be read.
  bool Read(size_t pos, size_t count, void* into) {
    if (pos + count <= headRead) {
      std::memcpy(into, head.data() + pos, count);
      return true;
    }
    in.seekg(std::streamoff(pos));
    in.read(static_cast<char*>(into), std::streamsize(count));
    return in && size_t(in.gcount()) == count;
  }

 private:
  std::ifstream& in;
  size_t size;
  std::array<uint8_t, 512> head;
  size_t headRead = 0;
};

// Reads `size` bytes at `pos` (all in the source: the caller checked) as 16-bit samples, straight
// into a buffer that is not zeroed first; null when they cannot be read.
template <class Bytes>
std::shared_ptr<const int16_t> ReadSamples(Bytes& bytes, size_t pos, uint32_t size) {
  const size_t count = size / 2;
  std::shared_ptr<int16_t> samples = detail::AllocateSamples(count);
  if (!bytes.Read(pos, size, samples.get())) return nullptr;
  if constexpr (std::endian::native == std::endian::big)
    for (int16_t& v : std::span(samples.get(), count))
      v = int16_t(uint16_t(uint16_t(v) << 8 | uint16_t(v) >> 8));
  return samples;
}

template <class Bytes>
WavLoadResult Decode(std::string name, Bytes& bytes, std::string_view source) {
  uint8_t header[12];
  if (bytes.Size() < 12) return Fail(source, "not a RIFF/WAVE file");
  if (!bytes.Read(0, 12, header)) return Fail(source, "cannot be read");
  if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0)
    return Fail(source, "not a RIFF/WAVE file");

  std::optional<Format> format;
  size_t pos = 12;
  while (pos + 8 <= bytes.Size()) {
    uint8_t chunk[8];
    if (!bytes.Read(pos, 8, chunk)) return Fail(source, "cannot be read");
    const uint32_t size = ReadU32(chunk + 4);
    const size_t bodyStart = pos + 8;
    const size_t available = bytes.Size() - bodyStart;

    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || available < 16) return Fail(source, "truncated fmt chunk");
      // The extensible header carries the real format in the first two bytes of its sub-format.
      uint8_t f[40];
      const bool extensibleFits = size >= 40 && available >= 40;
      if (!bytes.Read(bodyStart, extensibleFits ? 40 : 16, f))
        return Fail(source, "cannot be read");
      const uint16_t tag = ReadU16(f);
      const int channels = ReadU16(f + 2);
      const int rate = int(ReadU32(f + 4));
      const int blockAlign = ReadU16(f + 12);
      const int bits = ReadU16(f + 14);
      bool pcm = tag == kFormatPcm;
      if (tag == kFormatExtensible && extensibleFits) pcm = ReadU16(f + 24) == 1;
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
      std::shared_ptr<const int16_t> samples = ReadSamples(bytes, bodyStart, size);
      if (!samples) return Fail(source, "cannot be read");
      return {AudioSamples::FromPcm16(std::move(name), format->sampleRate, format->channels,
                                      std::move(samples), size / 2),
              {}};
    }
    // Chunks are padded to an even size.
    pos = bodyStart + size_t(size) + (size & 1u);
  }
  return Fail(source, format ? "no data chunk" : "no fmt chunk");
}

}  // namespace

WavLoadResult DecodeWav(std::string name, std::span<const uint8_t> bytes, std::string_view source) {
  MemoryBytes memory(bytes);
  return Decode(std::move(name), memory, source);
}

WavLoadResult LoadWavFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(path.string(), "file not found or unreadable");
  // Not a regular file (a folder named like a sound): nothing to read.
  std::error_code sizeUnknown;
  const uintmax_t size = std::filesystem::file_size(path, sizeUnknown);
  FileBytes file(in, sizeUnknown ? 0 : size_t(size));
  return Decode(path.stem().string(), file, path.string());
}

}  // namespace engine
