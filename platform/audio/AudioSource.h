#pragma once
// A sound source on a game object: the settings and playback of AudioSourceState, placed at the
// object's position. While enabled it is heard through its world's AudioSystem; disabling it
// stops it, and enabling it again with playOnAwake set starts its clip afresh.

#include <span>

#include "platform/audio/AudioSourceState.h"
#include "platform/engine/Component.h"

namespace engine {

class AudioSource final : public Component, public AudioSourceState {
 public:
  AudioSource();
  ~AudioSource() override;

  // Every audio source in existence, attached or not, in no particular order: a sweep over the
  // sources of a scene reads these few instead of every component of the scene.
  static std::span<AudioSource* const> All();

  template <class V>
  void Fields(V& v) {
    v("clip", clip);
    v("outputAudioMixerGroup", outputAudioMixerGroup);
    v("volume", volume);
    v("pitch", pitch);
    v("loop", loop);
    v("mute", mute);
    v("spatialBlend", spatialBlend);
    v("minDistance", minDistance);
    v("maxDistance", maxDistance);
    v("dopplerLevel", dopplerLevel);
    v("ignoreListenerPause", ignoreListenerPause);
    v("playOnAwake", playOnAwake);
  }

  // As AudioSourceState's, but a source that is not active and enabled plays nothing (and says
  // so once in the log).
  void Play();
  void PlayOneShot(const AudioClip* oneShotClip, float volumeScale = 1);
  void PlayOneShot(const AssetRef<AudioClip>& oneShotClip, float volumeScale = 1) {
    PlayOneShot(oneShotClip.Get(), volumeScale);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool CanPlay() const;

  size_t instanceSlot;  // where this source is in All()
};

}  // namespace engine
