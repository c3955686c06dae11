#pragma once
// Where an audio source sends its sound: one group of a mixer asset, by the group's name. In
// data: "outputAudioMixerGroup": {"mixer": "@GameMixer", "group": "SFX"}. An empty group (no
// mixer, or a name the mixer lacks) sends the sound straight to the listener.

#include <string>

#include "platform/audio/AudioMixer.h"  // complete, so AssetRef<AudioMixer> fields can load
#include "platform/engine/Asset.h"

namespace engine {

class AudioMixerGroup {
 public:
  AudioMixerGroup() = default;
  AudioMixerGroup(const AudioMixer* mixer, std::string group);

  template <class V>
  void Fields(V& v) {
    v("mixer", mixer);
    v("group", group);
  }

  explicit operator bool() const { return Index() >= 0; }
  const AudioMixer* Mixer() const;
  const std::string& Name() const { return group; }
  // The group's slot in its mixer, or -1. Looked up by name once per mixer, then cached.
  int Index() const;
  float EffectiveGain() const;  // linear, down the tree from the master; 1 for no group

  friend bool operator==(const AudioMixerGroup& a, const AudioMixerGroup& b);

 private:
  AssetRef<AudioMixer> mixer;
  std::string group;
  mutable Handle cachedMixer;
  mutable int cachedIndex = -1;
};

}  // namespace engine
