#include "platform/audio/NullAudioDevice.h"

namespace engine {

void NullAudioDevice::Submit(std::span<const AudioVoice> next, double now) {
  clock = now;
  // Copy element by element so the vector's capacity is reused from frame to frame.
  voices.resize(next.size());
  for (size_t i = 0; i < next.size(); ++i) {
    const AudioVoice& v = next[i];
    voices[i] = v;
    voices[i].group = {};  // the name it views may not outlive this call
    if (!v.started) continue;
    played.push_back(AudioPlayRecord{v.samples, v.samples->Name(), std::string(v.group), v.oneShot,
                                     v.loop, v.volume, v.volumeScale, v.gain, v.pitch,
                                     v.spatialBlend, v.position, now, v.time, v.id});
  }
}

const AudioVoice* NullAudioDevice::FindVoice(uint64_t id) const {
  for (const AudioVoice& v : voices)
    if (v.id == id) return &v;
  return nullptr;
}

}  // namespace engine
