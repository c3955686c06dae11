#pragma once
// A handle to one group of a mixer: what an audio source outputs to. Empty means "no group"
// (the source goes straight to the listener). Holding a group keeps its mixer alive.

#include <memory>
#include <string>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
 public:
  AudioMixerGroup() = default;
  AudioMixerGroup(std::shared_ptr<AudioMixer> mixer, int index)
      : mixer(std::move(mixer)), index(index) {}

  explicit operator bool() const { return mixer != nullptr; }
  AudioMixer* Mixer() const { return mixer.get(); }
  int Index() const { return index; }  // the group's slot in its mixer
  const std::string& Name() const;     // "" for no group
  float EffectiveGain() const;         // linear, down the tree from the master; 1 for no group

  friend bool operator==(const AudioMixerGroup& a, const AudioMixerGroup& b) {
    return a.mixer == b.mixer && (a.mixer == nullptr || a.index == b.index);
  }

 private:
  std::shared_ptr<AudioMixer> mixer;
  int index = -1;
};

}  // namespace engine
