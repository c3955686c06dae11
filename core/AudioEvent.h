#pragma once
// One gameplay sound as the editor describes it: which clips, how loud, how pitched, flat or
// positional, where it is mixed, and how often it may sound. Played through Sfx (which applies
// every rule) or on a character's own voice (which reads only the clips, level, pitch, placement,
// group and distances).

#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Fields.h"

namespace Quillmere {

class AudioEvent final : public engine::Record<AudioEvent> {
 public:
  template <class V>
  void Fields(V& v) {
    v("clips", clips);
    v("volume", volume);
    v("pitchRange", pitchRange);
    v("volumeRandomDb", volumeRandomDb);
    v("spatial", spatial);
    v("loop", loop);
    v("duckMusic", duckMusic);
    v("mixerGroup", mixerGroup);
    v("maxInstances", maxInstances);
    v("cooldown", cooldown);
    v("minDistance", minDistance);
    v("maxDistance", maxDistance);
    v("lastPlayTime", lastPlayTime);
  }

  // A clip drawn uniformly from `clips`; nothing when there are none (an entry may be empty).
  const engine::AudioClip* NextClip() const;

  std::vector<engine::AssetRef<engine::AudioClip>> clips;
  float volume = 1;                     // 0..1
  engine::Vec2 pitchRange{1.0f, 1.0f};  // either order; the smaller is the lower bound
  float volumeRandomDb = 0;             // each play drops by up to this many dB; <= 0: none
  bool spatial = false;                 // positional 3-D sound, else flat 2-D
  bool loop = false;                    // kept for the editor: every play is a one-shot
  bool duckMusic = false;               // a play asks the music to make room
  engine::AudioMixerGroup mixerGroup;   // assigned on every play, even when empty
  int32_t maxInstances = 0;             // voices at once; <= 0: unlimited
  float cooldown = 0;                   // real seconds between accepted plays; <= 0: none
  float minDistance = 1;                // metres of full volume (at least 0.1 when applied)
  float maxDistance = 25;               // metres to silence (at least min + 0.1 when applied)

  // Real time of the last play Sfx accepted, shared by every user of the asset. Run-time state;
  // data may give a starting value (0 when absent, as every shipped sound leaves it).
  mutable float lastPlayTime = 0;
};

}  // namespace Quillmere
