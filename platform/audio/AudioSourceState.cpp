/*
 * Keeps a source's playbacks as a list that Play, PlayOneShot and Stop edit and Advance moves
 * through time, dropping those that have run out. Each playback holds its own reference to the
 * samples, so it does not depend on the clip field after it starts. Pausing is one flag for the
 * whole source.
 */
#include "platform/audio/AudioSourceState.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioEngine.h"

namespace engine {
namespace {
uint64_t NextVoiceId() {
  static uint64_t next = 0;  // main thread only
  return ++next;
}
}  // namespace

AudioSourceState::AudioSourceState() {
  playbacks.reserve(4);
}

AudioSourceState::~AudioSourceState() {
  DetachFromEngine();
}

AudioSourceState::Playback* AudioSourceState::Main() {
  for (Playback& p : playbacks)
    if (!p.oneShot) return &p;
  return nullptr;
}

const AudioSourceState::Playback* AudioSourceState::Main() const {
  return const_cast<AudioSourceState*>(this)->Main();
}

void AudioSourceState::DetachFromEngine() {
  if (engine) engine->Detach(*this);
}

void AudioSourceState::Play() {
  if (!clip) return;
  paused = false;
  Playback fresh{NextVoiceId(), clip->Samples(), 0.0f, 1.0f, 0, false, false};
  // A restart overwrites the main playback under a new id, leaving the one-shots alone. A first
  // start goes to the front, ahead of one-shots already sounding.
  if (Playback* main = Main())
    *main = std::move(fresh);
  else
    playbacks.insert(playbacks.begin(), std::move(fresh));
}

void AudioSourceState::PlayOneShot(const AudioClip* oneShotClip, float volumeScale) {
  if (!oneShotClip) return;
  playbacks.push_back(Playback{NextVoiceId(), oneShotClip->Samples(), 0.0f,
                               std::max(0.0f, volumeScale), 0, true, false});
}

void AudioSourceState::Stop() {
  playbacks.clear();
  paused = false;
}

void AudioSourceState::Pause() {
  paused = true;
}
void AudioSourceState::UnPause() {
  paused = false;
}

bool AudioSourceState::IsPlaying() const {
  return !paused && !playbacks.empty();
}

float AudioSourceState::GetTime() const {
  const Playback* main = Main();
  return main ? main->time : 0.0f;
}

void AudioSourceState::SetTime(float seconds) {
  Playback* main = Main();
  if (!main) return;
  const float length = main->samples->Length();
  // The upper bound is the largest float below the length, because Advance treats a time equal to
  // the length as finished. A zero length gives 0.
  main->time = std::clamp(seconds, 0.0f, std::nextafter(length, 0.0f));
  ++main->seek;
}

void AudioSourceState::Advance(float dt, bool listenerPaused) {
  if (HeldBy(listenerPaused)) return;
  const float step = dt * std::max(0.0f, pitch);
  for (Playback& p : playbacks) {
    if (!p.submitted) continue;  // starts sounding this frame, from where it was set
    p.time += step;
  }
  std::erase_if(playbacks, [this](Playback& p) {
    const float length = p.samples->Length();
    if (p.time < length) return false;
    // Looping wraps and keeps the overshoot: 2.5 s into a 2 s clip becomes 0.5 s. The length check
    // keeps fmod from dividing by zero, so an empty clip ends even when looping.
    if (!p.oneShot && loop && length > 0) {
      p.time = std::fmod(p.time, length);
      return false;
    }
    return true;
  });
}

}  // namespace engine
