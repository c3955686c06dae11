/*
 * Holds pause and volume in one static record shared by all listeners, while each listener enters
 * itself with its world's AudioSystem when enabled.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(engine::AudioListener);

namespace {
struct ListenerGlobals {
  bool paused = false;
  float volume = 1;
};
ListenerGlobals& Globals() {
  // Belongs to no component, so both settings outlast any one listener and keep their values until
  // set again.
  static ListenerGlobals g;
  return g;
}
}  // namespace

bool AudioListener::Pause() {
  return Globals().paused;
}
void AudioListener::SetPause(bool paused) {
  Globals().paused = paused;
}
float AudioListener::Volume() {
  return Globals().volume;
}
void AudioListener::SetVolume(float volume) {
  Globals().volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioListener::OnEnable() {
  GetWorld().GetSystem<AudioSystem>().AddListener(*this);
}

}  // namespace engine
