/*
 * Picks one clip at random, answering null for an empty list before anything is indexed.
 */
#include "core/AudioEvent.h"

#include "platform/math/Random.h"

namespace Quillmere {

const engine::AudioClip* AudioEvent::NextClip() const {
  if (clips.empty()) return nullptr;
  return clips[size_t(engine::Random::Range(0, int(clips.size())))].Get();
}

}  // namespace Quillmere

ENGINE_REGISTER_ASSET(Quillmere::AudioEvent);
