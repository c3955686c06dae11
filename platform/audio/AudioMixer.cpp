#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

float AudioMixer::DbToGain(float dB) {
  if (dB <= kMinDb) return 0.0f;
  return std::pow(10.0f, std::min(dB, kMaxDb) / 20.0f);
}

float AudioMixer::GainToDb(float gain) {
  if (gain <= 0.0f) return kMinDb;
  return std::clamp(20.0f * std::log10(gain), kMinDb, kMaxDb);
}

AudioMixer::AudioMixer(std::string name) : name(std::move(name)) {
  groups.push_back({"Master", -1, 0.0f});
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
  return std::make_shared<AudioMixer>(std::move(name));
}

AudioMixerGroup AudioMixer::Group(int index) {
  assert(index >= 0 && index < GroupCount());
  return AudioMixerGroup(shared_from_this(), index);
}

AudioMixerGroup AudioMixer::AddGroup(std::string_view groupName, const AudioMixerGroup& parent,
                                     float volumeDb) {
  assert(Owns(parent) && "a group's parent must belong to the same mixer");
  if (AudioMixerGroup existing = FindGroup(groupName)) return existing;
  groups.push_back({std::string(groupName), parent.Index(), std::clamp(volumeDb, kMinDb, kMaxDb)});
  return Group(GroupCount() - 1);
}

AudioMixerGroup AudioMixer::FindGroup(std::string_view groupName) {
  for (size_t i = 0; i < groups.size(); ++i)
    if (groups[i].name == groupName) return Group(int(i));
  return {};
}

void AudioMixer::SetGroupVolume(int index, float dB) {
  groups[size_t(index)].volumeDb = std::clamp(dB, kMinDb, kMaxDb);
}

float AudioMixer::EffectiveGain(int index) const {
  float gain = 1.0f;
  // Parents always come before their children, so this walk ends at Master.
  for (int i = index; i >= 0; i = groups[size_t(i)].parent)
    gain *= DbToGain(groups[size_t(i)].volumeDb);
  return gain;
}

bool AudioMixer::ExposeVolume(std::string_view parameterName, const AudioMixerGroup& group) {
  assert(Owns(group));
  if (parameterName.empty() || FindExposed(parameterName)) return false;
  exposed.push_back({std::string(parameterName), group.Index()});
  return true;
}

const AudioMixer::Exposed* AudioMixer::FindExposed(std::string_view parameterName) const {
  for (const Exposed& e : exposed)
    if (e.name == parameterName) return &e;
  return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameterName, float dB) {
  const Exposed* e = FindExposed(parameterName);
  if (!e) return false;
  SetGroupVolume(e->group, dB);
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameterName, float& outDb) const {
  const Exposed* e = FindExposed(parameterName);
  if (!e) return false;
  outDb = groups[size_t(e->group)].volumeDb;
  return true;
}

std::vector<std::string> AudioMixer::ExposedParameters() const {
  std::vector<std::string> names;
  for (const Exposed& e : exposed) names.push_back(e.name);
  return names;
}

}  // namespace engine
