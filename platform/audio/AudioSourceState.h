#pragma once
// What an audio source is and does, apart from its place in a scene: its settings, its main clip
// (Play, Stop, Pause, time) and any number of overlapping one-shots. An AudioEngine it is attached
// to advances it on real time, hands its voices to the device, and ends clips that run out. The
// AudioSource component is one of these on a game object.
//
// Time runs at the source's pitch (pitch 2 plays a 1 s clip in 0.5 s); a negative pitch counts as
// 0, as reverse playback is not supported. Doppler changes what is heard, not the clip's time.
// The listener's pause holds a source's time without changing IsPlaying(): a paused game's sounds
// are still "playing", so code that restarts stopped loops leaves them alone.

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/engine/Asset.h"

namespace engine {

class AudioEngine;

class AudioSourceState {
 public:
  AudioSourceState();
  ~AudioSourceState();  // detaches from its engine
  AudioSourceState(const AudioSourceState&) = delete;
  AudioSourceState& operator=(const AudioSourceState&) = delete;

  AssetRef<AudioClip> clip;               // what Play() plays
  AudioMixerGroup outputAudioMixerGroup;  // empty: straight to the listener
  float volume = 1;                       // 0..1, clamped when heard
  float pitch = 1;
  bool loop = false;
  bool mute = false;                 // silent, but time runs on
  float spatialBlend = 0;            // 0 flat 2-D .. 1 fully 3-D
  float minDistance = 1;             // metres: full volume up to here
  float maxDistance = 500;           // metres: silent from here (linear roll-off)
  float dopplerLevel = 1;            // 0 turns the Doppler shift off
  bool ignoreListenerPause = false;  // keeps playing while the listener is paused (UI sounds)
  bool playOnAwake = true;           // read by the AudioSource component
  glm::vec3 position{0.0f};          // world position, for 3-D sound

  // (Re)starts `clip` from 0 and lifts Pause(); nothing without a clip. What plays keeps playing
  // when `clip` changes or its asset is unloaded.
  void Play();
  // Plays `oneShotClip` once on top of whatever this source plays, at volume x `volumeScale`
  // (negative counts as 0). Stop() ends one-shots too; Play() does not.
  void PlayOneShot(const AudioClip* oneShotClip, float volumeScale = 1);
  void PlayOneShot(const AssetRef<AudioClip>& oneShotClip, float volumeScale = 1) {
    PlayOneShot(oneShotClip.Get(), volumeScale);
  }
  void Stop();
  void Pause();  // holds the main clip and the one-shots
  void UnPause();
  bool IsPlaying() const;  // main clip or a one-shot sounds and the source is not Pause()d
  bool IsPaused() const { return paused; }
  float GetTime() const;        // seconds into the main clip; 0 when it is not playing
  void SetTime(float seconds);  // clamped into the clip; only while the main clip plays
  bool IsAttached() const { return engine != nullptr; }
  void DetachFromEngine();  // stops being heard or advanced; what it plays is kept

 private:
  friend class AudioEngine;

  struct Playback {
    uint64_t id;
    std::shared_ptr<const AudioSamples> samples;
    float time;
    float volumeScale;
    uint32_t seek;
    bool oneShot;
    bool submitted;  // handed to the device at least once
  };

  // Engine side: advance what already sounded by `dt` real seconds, ending finished clips.
  void Advance(float dt, bool listenerPaused);
  bool HeldBy(bool listenerPaused) const {
    return paused || (listenerPaused && !ignoreListenerPause);
  }
  Playback* Main();
  const Playback* Main() const;

  std::vector<Playback> playbacks;  // at most one main, then one-shots in start order
  bool paused = false;
  AudioEngine* engine = nullptr;
  glm::vec3 lastPosition{0.0f};  // for the Doppler velocity
  bool hasLastPosition = false;
};

}  // namespace engine
