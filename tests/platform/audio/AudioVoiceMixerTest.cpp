#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/AudioVoiceMixer.h"

namespace engine {
namespace {

// A mono ramp 0, 0.001, 0.002, ... at 1 kHz: a sample's value tells where the cursor was.
std::shared_ptr<const AudioSamples> Ramp(int frames) {
  std::vector<float> s(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) s[size_t(i)] = float(i) * 0.001f;
  return AudioSamples::FromFloats("ramp", 1000, 1, s);
}

AudioVoice Voice(uint64_t id, std::shared_ptr<const AudioSamples> clip) {
  AudioVoice v;
  v.id = id;
  v.samples = std::move(clip);
  v.started = true;
  return v;
}

TEST(AudioVoiceMixer, ResamplesAtPitchWithGainAndPan) {
  AudioVoiceMixer mixer(1000);  // output rate = clip rate: pitch 1 reads one frame per frame
  AudioVoice v = Voice(1, Ramp(500));
  v.gain = 0.5f;
  v.pan = 1;  // hard right
  mixer.Apply({&v, 1});
  std::vector<float> out(2 * 4);
  mixer.Render(out.data(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(out[size_t(2 * i)], 0, 1e-6f);
    EXPECT_NEAR(out[size_t(2 * i + 1)], 0.5f * 0.001f * float(i), 2e-5f);
  }

  v.pitch = 2;
  v.pan = 0;
  v.gain = 1;
  v.started = false;
  mixer.Apply({&v, 1});
  mixer.Render(out.data(), 4);  // gain ramps 0.5 -> 1 over this block; check the last frame
  EXPECT_NEAR(out[6], 0.001f * (4 + 2 * 3), 2e-5f);  // cursor went on from frame 4, two at a time
  mixer.Render(out.data(), 4);
  EXPECT_NEAR(out[0], 0.012f, 2e-5f);
  EXPECT_NEAR(out[1], 0.012f, 2e-5f);  // centred: full on both sides

  AudioVoiceMixer fast(2000);  // output twice the clip's rate: half steps, interpolated
  AudioVoice w = Voice(2, Ramp(100));
  fast.Apply({&w, 1});
  fast.Render(out.data(), 4);
  EXPECT_NEAR(out[2], 0.0005f, 2e-5f);
  EXPECT_NEAR(out[6], 0.0015f, 2e-5f);
}

TEST(AudioVoiceMixer, LoopsWrapAndOneShotsEnd) {
  AudioVoiceMixer mixer(1000);
  AudioVoice loop = Voice(1, Ramp(3));
  loop.loop = true;
  AudioVoice once = Voice(2, Ramp(3));
  once.pan = 1;
  mixer.Apply(std::vector<AudioVoice>{loop, once});
  std::vector<float> out(2 * 7);
  mixer.Render(out.data(), 7);
  const float expectedLeft[] = {0, 0.001f, 0.002f, 0, 0.001f, 0.002f, 0};
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(out[size_t(2 * i)], expectedLeft[i], 2e-5f) << i;
  EXPECT_NEAR(out[2 * 4 + 1], 0.001f, 2e-5f);  // right: only the loop after the one-shot ended
}

TEST(AudioVoiceMixer, ForgetsVoicesNoLongerSubmittedAndHoldsPaused) {
  AudioVoiceMixer mixer(1000);
  auto clip = Ramp(100);
  AudioVoice a = Voice(1, clip), b = Voice(2, clip);
  mixer.Apply(std::vector<AudioVoice>{a, b});
  EXPECT_EQ(mixer.LiveVoices(), 2);
  b.started = false;
  b.paused = true;
  mixer.Apply({&b, 1});
  EXPECT_EQ(mixer.LiveVoices(), 1);
  EXPECT_EQ(clip.use_count(), 4);  // ours, a, b and b's slot: a's slot let go

  std::vector<float> out(2 * 4, 1.0f);
  mixer.Render(out.data(), 4);
  for (float s : out) EXPECT_EQ(s, 0);  // paused: silent and held
  b.paused = false;
  mixer.Apply({&b, 1});
  mixer.Render(out.data(), 2);
  EXPECT_NEAR(out[2], 0.001f, 2e-5f);  // resumes where it was
}

}  // namespace
}  // namespace engine
