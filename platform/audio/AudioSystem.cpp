/*
 * Connects a world's sources and listeners to its audio engine. Components register themselves
 * through Add and AddListener; LateUpdate then prunes the lists, copies transforms into the
 * sources and the engine's listener state, and steps the engine last, so that it works from this
 * frame's positions.
 */
#include "platform/audio/AudioSystem.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

namespace engine {
namespace {
AudioBackend& DefaultBackend() {
  static AudioBackend backend = AudioBackend::Null;
  return backend;
}
}  // namespace

AudioSystem::AudioSystem(World&) {
  // With the null backend as default, the engine keeps the device it was built with.
  if (DefaultBackend() != AudioBackend::Null) UseBackend(DefaultBackend());
}

void AudioSystem::SetDefaultBackend(AudioBackend backend) {
  DefaultBackend() = backend;
}

void AudioSystem::UseBackend(AudioBackend backend) {
  AudioDeviceOpenResult opened = OpenAudioDevice(backend);
  // The device's name is logged before ownership passes to the engine below.
  if (!opened.message.empty())
    Log::Info(fmt::format("Audio output: {} ({})", opened.device->Name(), opened.message));
  engine.SetDevice(std::move(opened.device));
}

void AudioSystem::UseDevice(std::unique_ptr<AudioDevice> device) {
  engine.SetDevice(std::move(device));
}

void AudioSystem::Add(AudioSource& source) {
  engine.Attach(source);
  // A source disabled and enabled again before the next LateUpdate is still listed, so it is
  // attached anew but not added twice.
  if (std::find(sources.begin(), sources.end(), &source) == sources.end())
    sources.emplace_back(&source);
}

void AudioSystem::AddListener(AudioListener& listener) {
  if (std::find(listeners.begin(), listeners.end(), &listener) == listeners.end())
    listeners.emplace_back(&listener);
}

AudioListener* AudioSystem::ActiveListener() const {
  // With several active listeners, the one added first wins.
  for (const Ref<AudioListener>& l : listeners)
    if (AudioListener* listener = l.Get(); listener && listener->IsActiveAndEnabled())
      return listener;
  return nullptr;
}

void AudioSystem::LateUpdate(World& world) {
  for (size_t i = 0; i < sources.size();) {
    AudioSource* source = sources[i].Get();
    if (!source || !source->IsAttached()) {
      // The last entry fills the gap and i stays put, so the moved entry is checked next. Order
      // among sources is not kept.
      sources[i] = sources.back();
      sources.pop_back();
      continue;
    }
    source->position = source->GetTransform().Position();
    ++i;
  }
  // Disabled listeners stay listed, since ActiveListener skips them and they may be enabled again.
  std::erase_if(listeners, [](const Ref<AudioListener>& l) { return !l; });

  AudioListenerState& ears = engine.Listener();
  if (const AudioListener* listener = ActiveListener()) {
    ears.position = listener->GetTransform().Position();
    ears.rotation = listener->GetTransform().Rotation();
  } else {
    ears.position = Vec3(0.0f);
    ears.rotation = Quat(1.0f, 0.0f, 0.0f, 0.0f);
  }
  ears.pause = AudioListener::Pause();
  ears.volume = AudioListener::Volume();
  engine.Update(world.GetTime().unscaledDeltaTime);
}

}  // namespace engine
