#pragma once
// A mixer: a tree of groups under "Master", each with a volume in dB, and parameters exposed by
// name that set or read a group's volume (SetFloat("MusicVolume", -80) mutes the music group).
//
// A group's effective gain is the product of its own and every ancestor's gain. Volumes are
// clamped to -80..+20 dB, and -80 dB counts as silence (gain 0), so muting by -80 is exact.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioMixerGroup.h"

namespace engine {

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
 public:
  static constexpr float kMinDb = -80.0f;
  static constexpr float kMaxDb = 20.0f;
  static float DbToGain(float dB);  // 0 at or below kMinDb
  static float GainToDb(float gain);

  // A mixer with its "Master" group only.
  static std::shared_ptr<AudioMixer> Create(std::string name);

  const std::string& Name() const { return name; }
  AudioMixerGroup Master() { return Group(0); }
  // Adds a group under `parent` (a group of this mixer). Asserts on a foreign parent; returns
  // the existing group when the name is already taken.
  AudioMixerGroup AddGroup(std::string_view groupName, const AudioMixerGroup& parent,
                           float volumeDb = 0);
  AudioMixerGroup FindGroup(std::string_view groupName);  // empty when there is none
  AudioMixerGroup Group(int index);
  int GroupCount() const { return int(groups.size()); }
  const std::string& GroupName(int index) const { return groups[size_t(index)].name; }
  int ParentIndex(int index) const { return groups[size_t(index)].parent; }  // -1 for Master
  bool Owns(const AudioMixerGroup& group) const { return group.Mixer() == this; }

  void SetGroupVolume(int index, float dB);
  float GroupVolume(int index) const { return groups[size_t(index)].volumeDb; }
  float EffectiveGain(int index) const;

  // Exposes a group's volume under `parameterName`; false when the name is empty or taken.
  bool ExposeVolume(std::string_view parameterName, const AudioMixerGroup& group);
  bool SetFloat(std::string_view parameterName, float dB);            // false: unknown name
  bool GetFloat(std::string_view parameterName, float& outDb) const;  // false: unknown name
  std::vector<std::string> ExposedParameters() const;

  explicit AudioMixer(std::string name);  // use Create(): groups need shared ownership

 private:
  struct GroupData {
    std::string name;
    int parent;
    float volumeDb;
  };
  struct Exposed {
    std::string name;
    int group;
  };
  const Exposed* FindExposed(std::string_view parameterName) const;

  std::string name;
  std::vector<GroupData> groups;
  std::vector<Exposed> exposed;
};

}  // namespace engine
