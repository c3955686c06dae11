/*
 * Resolves a group name to a slot in its mixer and reads that slot's gain, falling back to a gain
 * of 1 when the name or mixer does not resolve.
 */
#include "platform/audio/AudioMixerGroup.h"

#include "platform/audio/AudioMixer.h"

namespace engine {

AudioMixerGroup::AudioMixerGroup(const AudioMixer* mixer, std::string group)
    : mixer(mixer), group(std::move(group)) {}

const AudioMixer* AudioMixerGroup::Mixer() const {
  return mixer.Get();
}

int AudioMixerGroup::Index() const {
  const AudioMixer* m = mixer.Get();
  if (!m) return -1;
  // A failed lookup is cached as well, so -1 stays until the mixer's handle changes.
  if (cachedMixer != m->GetHandle()) {
    cachedMixer = m->GetHandle();
    cachedIndex = m->FindGroupIndex(group);
  }
  return cachedIndex;
}

float AudioMixerGroup::EffectiveGain() const {
  const int index = Index();
  return index >= 0 ? mixer->EffectiveGain(index) : 1.0f;
}

bool operator==(const AudioMixerGroup& a, const AudioMixerGroup& b) {
  const int ia = a.Index(), ib = b.Index();
  // Unresolved groups compare equal whatever their names.
  if (ia < 0 || ib < 0) return ia < 0 && ib < 0;
  return a.Mixer() == b.Mixer() && ia == ib;
}

}  // namespace engine
