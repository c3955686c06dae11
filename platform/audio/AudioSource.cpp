#include "platform/audio/AudioSource.h"

#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(engine::AudioSource);

namespace {

std::vector<AudioSource*>& Instances() {
  static std::vector<AudioSource*> instances;
  return instances;
}

}  // namespace

AudioSource::AudioSource() : instanceSlot(Instances().size()) {
  Instances().push_back(this);
}

AudioSource::~AudioSource() {
  // The last one takes this one's place, so leaving costs the same however many there are.
  std::vector<AudioSource*>& instances = Instances();
  AudioSource* last = instances.back();
  instances[instanceSlot] = last;
  last->instanceSlot = instanceSlot;
  instances.pop_back();
}

std::span<AudioSource* const> AudioSource::All() {
  return Instances();
}

bool AudioSource::CanPlay() const {
  if (IsActiveAndEnabled()) return true;
  Log::WarningOnce("AudioSource.disabled." + std::to_string(InstanceId()),
                   "Can not play a disabled audio source", this);
  return false;
}

void AudioSource::Play() {
  if (CanPlay()) AudioSourceState::Play();
}

void AudioSource::PlayOneShot(const AudioClip* oneShotClip, float volumeScale) {
  if (CanPlay()) AudioSourceState::PlayOneShot(oneShotClip, volumeScale);
}

void AudioSource::OnEnable() {
  position = GetTransform().Position();
  GetWorld().GetSystem<AudioSystem>().Add(*this);
  if (playOnAwake) AudioSourceState::Play();
}

void AudioSource::OnDisable() {
  Stop();
  // Through the engine it is attached to, not the world: this also runs while a world is torn
  // down.
  DetachFromEngine();
}

}  // namespace engine
