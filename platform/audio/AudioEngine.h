#pragma once
// Runs the sources attached to it: once per frame, on real time, it advances them, works out how
// each voice sounds from where the listener is (volume, mute, mixer group, roll-off, pan,
// Doppler, listener volume and pause) and hands the set to its device.
//
// Sources register themselves by pointer; a source detaches on destruction, and the engine
// detaches all of its sources when it goes first. Main thread only.

#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListenerState.h"
#include "platform/audio/AudioSourceState.h"

namespace engine {

class NullAudioDevice;

class AudioEngine {
 public:
  AudioEngine();  // with a null device
  explicit AudioEngine(std::unique_ptr<AudioDevice> device);
  ~AudioEngine();
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  void Attach(AudioSourceState& source);  // a source attached elsewhere moves here
  void Detach(AudioSourceState& source);
  size_t SourceCount() const { return sources.size(); }

  AudioListenerState& Listener() { return listener; }
  const AudioListenerState& Listener() const { return listener; }

  // One frame of `realDt` seconds (negative counts as 0).
  void Update(float realDt);
  double Clock() const { return clock; }  // real seconds of all updates so far

  AudioDevice& Device() { return *device; }
  void SetDevice(std::unique_ptr<AudioDevice> next);  // voices restart on the new device
  NullAudioDevice* GetNullDevice();  // the device when it is the null one, else nullptr
  const std::vector<AudioVoice>& LastVoices() const { return voices; }

  // The final linear gain and pan a source's voice has with this listener (also for tests).
  float GainOf(const AudioSourceState& source, float volumeScale) const;
  float PanOf(const AudioSourceState& source) const;

 private:
  void AppendVoices(AudioSourceState& source, float realDt);

  std::unique_ptr<AudioDevice> device;
  std::vector<AudioSourceState*> sources;
  std::vector<AudioVoice> voices;  // reused every frame
  AudioListenerState listener;
  glm::vec3 lastListenerPosition{0.0f};
  glm::vec3 listenerVelocity{0.0f};
  bool hasListenerPosition = false;
  double clock = 0;
};

}  // namespace engine
