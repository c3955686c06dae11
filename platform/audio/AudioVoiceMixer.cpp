/*
 * Turns the engine's voice list into one mixed stereo block. Apply matches voices to a fixed pool
 * of slots by id and copies their settings in; Render walks the slots, lets MixSlot add each
 * audible one to the output, and clamps the finished sum. Cursor, finished flag and heard gain
 * carry over from block to block, so playback runs on between two Apply calls.
 */
#include "platform/audio/AudioVoiceMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioVoiceMixer::AudioVoiceMixer(int outputRate) : outputRate(outputRate), slots(kMaxVoices) {}

int AudioVoiceMixer::LiveVoices() const {
  return int(std::count_if(slots.begin(), slots.end(), [](const Slot& s) { return s.live; }));
}

void AudioVoiceMixer::Apply(std::span<const AudioVoice> voices) {
  for (Slot& s : slots) s.seen = false;
  for (const AudioVoice& v : voices) {
    auto it = std::find_if(slots.begin(), slots.end(),
                           [&](const Slot& s) { return s.live && s.id == v.id; });
    const bool fresh = it == slots.end();
    if (fresh) {
      it = std::find_if(slots.begin(), slots.end(), [](const Slot& s) { return !s.live; });
      // With every slot taken the voice is skipped for now; a later Apply that still lists it
      // tries again.
      if (it == slots.end()) continue;
      it->id = v.id;
      it->samples = v.samples;
      it->live = true;
      it->finished = false;
      // Starting at the target gain means a new voice has no ramp, so its attack is not softened.
      it->heardGain = v.gain;
    }
    Slot& s = *it;
    // For a known voice, time is ignored unless seek changed: the cursor advances with the audio
    // rendered, and resetting it on each Apply would make it jump.
    if (fresh || s.seek != v.seek) {
      s.cursor = double(v.time) * v.samples->SampleRate();
      s.seek = v.seek;
      s.finished = false;
    }
    s.pitch = v.pitch;
    s.gain = v.gain;
    s.pan = v.pan;
    s.loop = v.loop;
    s.paused = v.paused;
    s.seen = true;
  }
  for (Slot& s : slots) {
    if (s.live && !s.seen) {
      s.live = false;
      s.samples.reset();
    }
  }
}

void AudioVoiceMixer::MixSlot(Slot& s, float* out, int frames) const {
  const AudioSamples& clip = *s.samples;
  const int64_t length = clip.Frames();
  // A 24000 Hz clip at pitch 2 on a 48000 Hz output steps 0.5 * 2 = 1 source frame per output
  // frame.
  const double step = double(clip.SampleRate()) / outputRate * s.pitch;
  const float left = std::min(1.0f, 1.0f - s.pan);
  const float right = std::min(1.0f, 1.0f + s.pan);
  const bool stereo = clip.Channels() == 2;
  const float g0 = s.heardGain;
  const float dg = (s.gain - g0) / float(frames);

  for (int i = 0; i < frames; ++i) {
    const int64_t i0 = int64_t(s.cursor);
    const float frac = float(s.cursor - double(i0));
    int64_t i1 = i0 + 1;
    if (i1 >= length) i1 = s.loop ? 0 : length - 1;
    const float g = g0 + dg * float(i + 1);
    const float l0 = clip.Sample(i0, 0), l1 = clip.Sample(i1, 0);
    const float sl = l0 + (l1 - l0) * frac;
    float sr = sl;
    if (stereo) {
      const float r0 = clip.Sample(i0, 1), r1 = clip.Sample(i1, 1);
      sr = r0 + (r1 - r0) * frac;
    }
    out[2 * i] += sl * g * left;
    out[2 * i + 1] += sr * g * right;

    s.cursor += step;
    if (s.cursor >= double(length)) {
      if (!s.loop) {
        s.finished = true;
        break;
      }
      // A step can exceed a short clip's length, hence a remainder: length 100 and cursor 250.5
      // give 50.5.
      s.cursor = std::fmod(s.cursor, double(length));
    }
  }
}

void AudioVoiceMixer::Render(float* out, int frames) {
  std::fill(out, out + 2 * frames, 0.0f);
  if (frames <= 0) return;
  for (Slot& s : slots) {
    if (!s.live || s.paused || s.finished) continue;
    if (s.pitch > 0.0f) MixSlot(s, out, frames);
    s.heardGain = s.gain;
  }
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
