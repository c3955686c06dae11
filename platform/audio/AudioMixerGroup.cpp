#include "platform/audio/AudioMixerGroup.h"

#include "platform/audio/AudioMixer.h"

namespace engine {

const std::string& AudioMixerGroup::Name() const {
  static const std::string none;
  return mixer ? mixer->GroupName(index) : none;
}

float AudioMixerGroup::EffectiveGain() const {
  return mixer ? mixer->EffectiveGain(index) : 1.0f;
}

}  // namespace engine
