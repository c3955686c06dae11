/*
 * Keeps a tree of volume groups in parallel arrays, with Master at slot 0 and each stored group
 * one slot after its place in the groups list. Rebuild derives parents, live volumes and
 * exposed-parameter targets from the stored entries; AddGroup and ExposeVolume extend the same
 * arrays in step. SetFloat changes only the live volumes, and EffectiveGain multiplies them up the
 * tree.
 */
#include "platform/audio/AudioMixer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"

namespace engine {

ENGINE_REGISTER_ASSET(engine::AudioMixer);

float AudioMixer::DbToGain(float dB) {
  // The lowest level means true silence, not merely a very small gain.
  if (dB <= kMinDb) return 0.0f;
  // Within the limits, 0 dB gives 1 and -20 dB gives 10^-1 = 0.1.
  return std::pow(10.0f, std::min(dB, kMaxDb) / 20.0f);
}

float AudioMixer::GainToDb(float gain) {
  // Caught first because the logarithm has no finite value at 0 or below.
  if (gain <= 0.0f) return kMinDb;
  return std::clamp(20.0f * std::log10(gain), kMinDb, kMaxDb);
}

AudioMixer::AudioMixer() {
  Rebuild();
}

void AudioMixer::VisitFields(FieldVisitor& v) {
  Fields(v);
  // Only reading changes the entries. Rebuilding resets live volumes to the stored ones, so other
  // visits must not do it.
  if (v.Reading()) Rebuild();
}

const std::string& AudioMixer::GroupName(int index) const {
  static const std::string master = "Master";
  return index == 0 ? master : groups[size_t(index - 1)].name;
}

int AudioMixer::FindGroupIndex(std::string_view name) const {
  for (int i = 0; i < GroupCount(); ++i)
    if (GroupName(i) == name) return i;
  return -1;
}

AudioMixerGroup AudioMixer::Master() const {
  return FindGroup("Master");
}

AudioMixerGroup AudioMixer::FindGroup(std::string_view name) const {
  return FindGroupIndex(name) >= 0 ? AudioMixerGroup(this, std::string(name)) : AudioMixerGroup();
}

void AudioMixer::Rebuild() {
  parents.assign(1, -1);
  volumeDb.assign(1, 0.0f);
  for (size_t i = 0; i < groups.size(); ++i) {
    const GroupEntry& g = groups[i];
    const int slot = int(i) + 1;
    // A bad name is only reported; the group still takes its slot, or later indices would shift.
    // Lookup by name finds the first of two equal names.
    if (g.name.empty() || FindGroupIndex(g.name) >= 0)  // only earlier groups are built yet
      Log::Error(fmt::format("Audio mixer '{}': group {} has an empty or repeated name '{}'",
                             AssetName(), slot, g.name),
                 this);
    // Only earlier groups count as parents, which keeps the tree free of cycles.
    int parent = -1;
    for (int p = 0; p < slot; ++p)
      if (GroupName(p) == g.parent) parent = p;
    if (parent < 0) {
      Log::Error(fmt::format("Audio mixer '{}': group '{}' has no earlier parent '{}'; it goes "
                             "under Master",
                             AssetName(), g.name, g.parent),
                 this);
      parent = 0;
    }
    parents.push_back(parent);
    volumeDb.push_back(std::clamp(g.volume, kMinDb, kMaxDb));
  }
  exposedGroups.clear();
  for (const ExposedEntry& e : exposed) {
    const int group = FindGroupIndex(e.group);
    if (group < 0)
      Log::Error(fmt::format("Audio mixer '{}': parameter '{}' names no group '{}'", AssetName(),
                             e.name, e.group),
                 this);
    // Stored even when -1, so that exposedGroups stays aligned with exposed.
    exposedGroups.push_back(group);
  }
}

AudioMixerGroup AudioMixer::AddGroup(std::string_view name, std::string_view parent, float dB) {
  // An existing group is returned unchanged; the given parent and level are ignored.
  if (FindGroupIndex(name) >= 0) return FindGroup(name);
  const int parentIndex = FindGroupIndex(parent);
  assert(parentIndex >= 0 && "a group's parent must exist before it");
  groups.push_back({std::string(name), std::string(parent), dB});
  parents.push_back(std::max(parentIndex, 0));
  volumeDb.push_back(std::clamp(dB, kMinDb, kMaxDb));
  return FindGroup(name);
}

bool AudioMixer::ExposeVolume(std::string_view parameterName, std::string_view group) {
  if (parameterName.empty() || FindGroupIndex(group) < 0) return false;
  for (const ExposedEntry& e : exposed)
    if (e.name == parameterName) return false;
  exposed.push_back({std::string(parameterName), std::string(group)});
  exposedGroups.push_back(FindGroupIndex(group));
  return true;
}

void AudioMixer::SetGroupVolume(int index, float dB) const {
  // The stored entry keeps its own level, so the next Rebuild undoes this change. The index is not
  // checked here.
  volumeDb[size_t(index)] = std::clamp(dB, kMinDb, kMaxDb);
}

float AudioMixer::EffectiveGain(int index) const {
  float gain = 1.0f;
  // Parents have lower indices, so the walk ends at Master, whose parent is -1. A group at -20 dB
  // under one at -20 dB gives 0.1 * 0.1 = 0.01.
  for (int i = index; i >= 0; i = parents[size_t(i)]) gain *= DbToGain(volumeDb[size_t(i)]);
  return gain;
}

int AudioMixer::ExposedGroup(std::string_view parameterName) const {
  for (size_t i = 0; i < exposed.size(); ++i)
    if (exposed[i].name == parameterName) return exposedGroups[i];
  return -1;
}

bool AudioMixer::SetFloat(std::string_view parameterName, float dB) const {
  const int group = ExposedGroup(parameterName);
  // Covers both an unknown parameter and one whose group was not found.
  if (group < 0) return false;
  SetGroupVolume(group, dB);
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameterName, float& outDb) const {
  const int group = ExposedGroup(parameterName);
  if (group < 0) return false;
  outDb = volumeDb[size_t(group)];
  return true;
}

std::vector<std::string> AudioMixer::ExposedParameters() const {
  std::vector<std::string> names;
  for (const ExposedEntry& e : exposed) names.push_back(e.name);
  return names;
}

}  // namespace engine
