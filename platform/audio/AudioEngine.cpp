/*
 * Turns the attached sources into a fresh list of voices each frame and submits it to the device.
 * Update measures the listener's velocity first, then advances each source and appends its voices,
 * so Doppler compares motion over the same step. The submitted flag on each playback links frames
 * together: it marks which sounds the device has already been given, and is cleared whenever they
 * must start over.
 */
#include "platform/audio/AudioEngine.h"

#include <algorithm>
#include <cassert>
#include <glm/geometric.hpp>

#include "platform/audio/AudioSpatial.h"
#include "platform/audio/NullAudioDevice.h"

namespace engine {

AudioEngine::AudioEngine() : AudioEngine(std::make_unique<NullAudioDevice>()) {}

AudioEngine::AudioEngine(std::unique_ptr<AudioDevice> device) : device(std::move(device)) {
  assert(this->device);
  voices.reserve(64);
}

AudioEngine::~AudioEngine() {
  // Sources may outlive the engine, so their back pointers are cleared.
  for (AudioSourceState* s : sources) s->engine = nullptr;
}

void AudioEngine::Attach(AudioSourceState& source) {
  if (source.engine == this) return;
  if (source.engine) source.engine->Detach(source);
  source.engine = this;
  // Forgets the old position, so the first frame here yields zero velocity instead of a jump.
  source.hasLastPosition = false;
  sources.push_back(&source);
}

void AudioEngine::Detach(AudioSourceState& source) {
  if (source.engine != this) return;
  source.engine = nullptr;
  auto it = std::find(sources.begin(), sources.end(), &source);
  assert(it != sources.end());
  *it = sources.back();
  // Swap with the last and pop: cheap removal, but the order of sources, and so of voices, can
  // change.
  sources.pop_back();
  // Whatever it plays must start over as a new sound if it is attached again.
  for (auto& p : source.playbacks) p.submitted = false;
}

void AudioEngine::SetDevice(std::unique_ptr<AudioDevice> next) {
  assert(next);
  device = std::move(next);
  for (AudioSourceState* s : sources)
    for (auto& p : s->playbacks) p.submitted = false;
}

NullAudioDevice* AudioEngine::GetNullDevice() {
  return dynamic_cast<NullAudioDevice*>(device.get());
}

float AudioEngine::GainOf(const AudioSourceState& source, float volumeScale) const {
  if (source.mute) return 0.0f;
  const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
  float gain = std::clamp(source.volume, 0.0f, 1.0f) * std::max(0.0f, volumeScale);
  gain *= source.outputAudioMixerGroup.EffectiveGain();
  if (blend > 0.0f) {
    const float distance = glm::length(source.position - listener.position);
    const float rolloff =
        audio_spatial::LinearRolloff(distance, source.minDistance, source.maxDistance);
    // Blend mixes the flat and the distance-based gain. With blend 0.5 and roll-off 0.2 the factor
    // is 0.5 + 0.1 = 0.6.
    gain *= (1.0f - blend) + blend * rolloff;
  }
  return gain * std::clamp(listener.volume, 0.0f, 1.0f);
}

float AudioEngine::PanOf(const AudioSourceState& source) const {
  const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
  return blend > 0.0f ? blend * audio_spatial::Pan(listener, source.position) : 0.0f;
}

void AudioEngine::AppendVoices(AudioSourceState& source, float realDt) {
  glm::vec3 velocity(0.0f);
  if (source.hasLastPosition && realDt > 0.0f)
    velocity = (source.position - source.lastPosition) / realDt;
  source.lastPosition = source.position;
  source.hasLastPosition = true;
  // Leaves only after the position is stored, so a silent source that moves has a current velocity
  // when it starts playing.
  if (source.playbacks.empty()) return;

  const bool held = source.HeldBy(listener.pause);
  const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
  // A negative pitch counts as 0; voices never run backwards.
  float pitch = std::max(0.0f, source.pitch);
  if (blend > 0.0f) {
    const float doppler = audio_spatial::DopplerFactor(
        listener.position, listenerVelocity, source.position, velocity, source.dopplerLevel);
    pitch *= (1.0f - blend) + blend * doppler;
  }
  const float pan = PanOf(source);
  for (auto& p : source.playbacks) {
    AudioVoice& v = voices.emplace_back();
    v.id = p.id;
    v.samples = p.samples;
    v.time = p.time;
    v.seek = p.seek;
    v.pitch = pitch;
    v.gain = GainOf(source, p.volumeScale);
    v.pan = pan;
    v.loop = source.loop && !p.oneShot;
    v.paused = held;
    // True only in the first frame this playback is submitted, or again after Detach or SetDevice
    // cleared the flag.
    v.started = !p.submitted;
    v.oneShot = p.oneShot;
    v.volume = source.volume;
    v.volumeScale = p.volumeScale;
    v.spatialBlend = blend;
    v.position = source.position;
    v.group = source.outputAudioMixerGroup ? std::string_view(source.outputAudioMixerGroup.Name())
                                           : std::string_view();
    p.submitted = true;
  }
}

void AudioEngine::Update(float realDt) {
  const float dt = std::max(0.0f, realDt);
  clock += dt;
  // Stays zero on the first update, when there is no earlier position, and when dt is 0, which
  // would divide by zero.
  listenerVelocity = glm::vec3(0.0f);
  if (hasListenerPosition && dt > 0.0f)
    listenerVelocity = (listener.position - lastListenerPosition) / dt;
  lastListenerPosition = listener.position;
  hasListenerPosition = true;

  voices.clear();
  for (AudioSourceState* s : sources) {
    s->Advance(dt, listener.pause);
    AppendVoices(*s, dt);
  }
  device->Submit(voices, clock);
}

}  // namespace engine
