#pragma once
// A mixer asset: a tree of groups under "Master", each with a volume in dB, and parameters
// exposed by name that set or read a group's volume (SetFloat("MusicVolume", -80) mutes music).
//
// In data/assets/NAME.json:
//   {"type": "AudioMixer", "fields": {
//     "groups": [{"name": "Music", "parent": "Master", "volume": 0}, ...],
//     "exposedParameters": [{"name": "MusicVolume", "group": "Music"}, ...]}}
// A group's parent must come before it. Mistakes are logged and mended: a group with an unknown
// parent goes under Master, a repeated name is never found, a parameter of an unknown group
// does nothing.
//
// A group's effective gain is the product of its own and every ancestor's gain. Volumes are
// clamped to -80..+20 dB, and -80 dB counts as silence (gain 0), so muting by -80 is exact. The
// volumes are run-time state on the shared asset (SetFloat is const, as assets are shared
// read-only): every user of the mixer hears the same settings.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Asset.h"

namespace engine {

class AudioMixerGroup;
class FieldVisitor;

class AudioMixer final : public Asset {
 public:
  static constexpr float kMinDb = -80.0f;
  static constexpr float kMaxDb = 20.0f;
  static float DbToGain(float dB);  // 0 at or below kMinDb
  static float GainToDb(float gain);

  struct GroupEntry {
    std::string name;
    std::string parent = "Master";
    float volume = 0;  // dB at load
    template <class V>
    void Fields(V& v) {
      v("name", name);
      v("parent", parent);
      v("volume", volume);
    }
  };
  struct ExposedEntry {
    std::string name;
    std::string group;
    template <class V>
    void Fields(V& v) {
      v("name", name);
      v("group", group);
    }
  };
  template <class V>
  void Fields(V& v) {
    v("groups", groups);
    v("exposedParameters", exposed);
  }
  void VisitFields(FieldVisitor& v) override;  // rebuilds the tree after reading

  AudioMixer();  // Master only

  // Building in code (tests, defaults). AddGroup returns the existing group for a taken name.
  AudioMixerGroup AddGroup(std::string_view name, std::string_view parent = "Master", float dB = 0);
  bool ExposeVolume(std::string_view parameterName, std::string_view group);  // false: bad name

  AudioMixerGroup Master() const;
  AudioMixerGroup FindGroup(std::string_view name) const;  // empty when there is none
  int FindGroupIndex(std::string_view name) const;         // -1 when there is none
  int GroupCount() const { return int(parents.size()); }
  const std::string& GroupName(int index) const;
  int ParentIndex(int index) const { return parents[size_t(index)]; }  // -1 for Master

  void SetGroupVolume(int index, float dB) const;
  float GroupVolume(int index) const { return volumeDb[size_t(index)]; }
  float EffectiveGain(int index) const;

  bool SetFloat(std::string_view parameterName, float dB) const;      // false: unknown name
  bool GetFloat(std::string_view parameterName, float& outDb) const;  // false: unknown name
  std::vector<std::string> ExposedParameters() const;

 private:
  void Rebuild();
  int ExposedGroup(std::string_view parameterName) const;

  std::vector<GroupEntry> groups;  // as in data: every group but Master
  std::vector<ExposedEntry> exposed;
  // Built from the entries: slot 0 is Master, slot i the entry i - 1.
  std::vector<int> parents;
  std::vector<int> exposedGroups;  // per exposed entry; -1 for an unknown group
  mutable std::vector<float> volumeDb;
};

}  // namespace engine

// Last, so that either header may be included first and both types end up complete.
#include "platform/audio/AudioMixerGroup.h"
