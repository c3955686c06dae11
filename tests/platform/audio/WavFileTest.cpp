/*
 * Builds WAV files byte by byte in memory and checks what the loader makes of them. MakeWav turns
 * a WavSpec into bytes through the Put helpers; a test changes a few fields of the spec, or cuts
 * the finished bytes, to get the shape it needs. The bytes then go straight to DecodeWav, or
 * through a file in the system's temporary folder to LoadWavFile, and both ways must refuse a bad
 * file with the same words. Tests that write files use a folder of their own and remove it at the
 * end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/audio/WavFile.h"

namespace engine {
namespace {

// Low byte first, as RIFF stores its numbers: 22050 (0x5622) goes out as 0x22, 0x56.
void PutU16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void PutU32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
// Exactly four characters are read, so a shorter tag needs its padding spaces, as "fmt " has.
void PutTag(std::vector<uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(tag[i]));
}

// The defaults make a valid file: mono 16-bit PCM with four samples. The format fields change only
// the header, since the samples are written as 16-bit values whatever bits says.
struct WavSpec {
  uint16_t formatTag = 1;
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 16;
  std::vector<int16_t> samples = {0, 16384, -16384, 32767};
  std::vector<uint8_t> extraChunkBeforeData;  // a whole chunk, header included
};

std::vector<uint8_t> MakeWav(const WavSpec& s) {
  std::vector<uint8_t> b;
  PutTag(b, "RIFF");
  PutU32(b, 0);  // patched below
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  PutU32(b, 16);
  PutU16(b, s.formatTag);
  PutU16(b, s.channels);
  PutU32(b, s.rate);
  // Bytes per second, multiplied out before the division: 22050 * 1 * 16 / 8 = 44100.
  PutU32(b, s.rate * s.channels * s.bits / 8);
  PutU16(b, uint16_t(s.channels * s.bits / 8));
  PutU16(b, s.bits);
  for (uint8_t byte : s.extraChunkBeforeData) b.push_back(byte);
  PutTag(b, "data");
  PutU32(b, uint32_t(s.samples.size() * 2));
  for (int16_t v : s.samples) PutU16(b, uint16_t(v));
  // The RIFF size leaves out the tag and the size field themselves. The default file has 44 bytes
  // of headers and 8 of samples, so 52 - 8 = 44 is stored at offset 4.
  const uint32_t riffSize = uint32_t(b.size() - 8);
  std::memcpy(b.data() + 4, &riffSize, 4);
  return b;
}

TEST(WavFile, DecodesMonoAndStereoPcm16) {
  WavLoadResult mono = DecodeWav("blip", MakeWav({}), "blip.wav");
  ASSERT_TRUE(mono) << mono.error;
  EXPECT_EQ(mono.samples->Name(), "blip");
  EXPECT_EQ(mono.samples->SampleRate(), 22050);
  EXPECT_EQ(mono.samples->Channels(), 1);
  EXPECT_EQ(mono.samples->Frames(), 4);
  // Samples are scaled by 32768, so 16384 reads as 0.5 and -16384 as -0.5.
  EXPECT_FLOAT_EQ(mono.samples->Sample(1, 0), 0.5f);
  EXPECT_FLOAT_EQ(mono.samples->Sample(2, 0), -0.5f);
  EXPECT_NEAR(mono.samples->Length(), 4.0f / 22050.0f, 1e-9f);

  WavSpec stereo;
  stereo.channels = 2;
  stereo.rate = 44100;
  WavLoadResult st = DecodeWav("st", MakeWav(stereo), "st.wav");
  ASSERT_TRUE(st) << st.error;
  // The same four values, now interleaved as left, right, left, right, make two frames.
  EXPECT_EQ(st.samples->Frames(), 2);
  EXPECT_FLOAT_EQ(st.samples->Sample(0, 1), 0.5f);   // right of the first frame
  EXPECT_FLOAT_EQ(st.samples->Sample(1, 0), -0.5f);  // left of the second
}

TEST(WavFile, SkipsUnknownChunksWithOddPadding) {
  WavSpec s;
  // The stored size, 3, counts neither the 8-byte header nor the pad byte. The reader has to move
  // on 8 + 3 + 1 = 12 bytes; without the pad it would look for the next tag one byte early.
  s.extraChunkBeforeData = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0 /*pad*/};
  WavLoadResult r = DecodeWav("x", MakeWav(s), "x.wav");
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.samples->Frames(), 4);
}

TEST(WavFile, RefusesBadFilesWithReasons) {
  auto truncated = MakeWav({});
  // The header still promises 8 bytes of samples, but only 5 are left.
  truncated.resize(truncated.size() - 3);
  WavSpec eightBit;
  eightBit.bits = 8;
  WavSpec floats;
  floats.formatTag = 3;
  floats.bits = 32;
  WavSpec surround;
  surround.channels = 6;
  // Twelve samples are two whole frames of six, so only the channel count is left to refuse.
  surround.samples.assign(12, 0);
  WavSpec partialFrame;
  partialFrame.channels = 2;
  // Three samples take 6 bytes, while a stereo frame takes 4.
  partialFrame.samples = {1, 2, 3};
  WavSpec empty;
  empty.samples.clear();
  auto noData = MakeWav({});
  noData.resize(36);  // RIFF header and fmt chunk only

  const std::string notRiff = "this is not a sound file at all";
  struct Case {
    const char* label;
    std::vector<uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"truncated", truncated, "truncated"},
      {"8-bit", MakeWav(eightBit), "only 16-bit PCM"},
      {"float", MakeWav(floats), "is not PCM"},
      {"6 channels", MakeWav(surround), "only mono and stereo"},
      {"partial frame", MakeWav(partialFrame), "whole number of sample frames"},
      {"empty", MakeWav(empty), "no samples"},
      {"no data", noData, "no data chunk"},
      {"not riff", std::vector<uint8_t>(notRiff.begin(), notRiff.end()), "not a RIFF/WAVE file"},
      {"tiny", {'R', 'I'}, "not a RIFF/WAVE file"},
  };
  const auto dir = std::filesystem::temp_directory_path() / "bw_wav_bad_test";
  std::filesystem::create_directories(dir);
  for (const Case& c : cases) {
    WavLoadResult r = DecodeWav("bad", c.bytes, "data/audio/bad.wav");
    EXPECT_FALSE(r) << c.label;
    EXPECT_NE(r.error.find("Cannot load sound 'data/audio/bad.wav'"), std::string::npos) << c.label;
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.label << ": " << r.error;
    // A file is walked chunk by chunk on disk, not read whole: it is refused the same way.
    const auto path = dir / "bad.wav";
    // The stream is a temporary: it closes at the end of the statement, so the file is complete
    // before it is loaded.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
    // DecodeWav gets the real path here, as the message quotes it and the two texts are compared
    // whole.
    EXPECT_EQ(LoadWavFile(path).error, DecodeWav("bad", c.bytes, path.string()).error) << c.label;
  }
  std::filesystem::remove_all(dir);
}

TEST(WavFile, LoadsFromDiskNamedAfterTheFile) {
  const auto dir = std::filesystem::temp_directory_path() / "bw_wav_test";
  std::filesystem::create_directories(dir);
  const auto path = dir / "wood_toss_01.wav";
  const auto bytes = MakeWav({});
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  WavLoadResult r = LoadWavFile(path);
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.samples->Name(), "wood_toss_01");

  // A long sound after an odd-sized chunk comes in whole, to its last sample; so it does when
  // that chunk is long enough to push the data chunk's header across, or past, the file's head
  // (its first 512 bytes, read at once).
  for (const uint32_t chunkSize : {3u, 464u, 601u}) {
    WavSpec longSound;
    longSound.extraChunkBeforeData = {'L', 'I', 'S', 'T'};
    for (int i = 0; i < 4; ++i)
      longSound.extraChunkBeforeData.push_back(uint8_t(chunkSize >> (8 * i)));
    // The padded chunk starts at byte 36, so the data header lands at 36 + 12 = 48 for size 3, at
    // 36 + 472 = 508 for 464 (across byte 512) and at 36 + 610 = 646 for 601 (past it).
    longSound.extraChunkBeforeData.resize(8 + chunkSize + (chunkSize & 1u), 'x');
    longSound.samples.resize(100'003);
    // The values wrap round 16 bits and repeat only after 65536 samples, so a block read from the
    // wrong place shows.
    for (size_t i = 0; i < longSound.samples.size(); ++i) longSound.samples[i] = int16_t(i * 7);
    const auto longPath = dir / "long.wav";
    const auto longBytes = MakeWav(longSound);
    std::ofstream(longPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(longBytes.data()), std::streamsize(longBytes.size()));
    WavLoadResult whole = LoadWavFile(longPath);
    ASSERT_TRUE(whole) << chunkSize << ": " << whole.error;
    const std::span<const int16_t> read = whole.samples->Samples();
    EXPECT_TRUE(
        std::equal(read.begin(), read.end(), longSound.samples.begin(), longSound.samples.end()))
        << chunkSize;
  }

  WavLoadResult missing = LoadWavFile(dir / "nope.wav");
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error.find("not found"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
