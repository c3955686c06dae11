#pragma once
// The sound-effect service: plays AudioEvents on a small pool of reusable voices, keeping each
// sound's cooldown (real time) and instance limit, stealing the voice that has played longest when
// every voice is busy, and asking the music to duck for sounds that want it.
//
// It has no scene object of its own: the voices it creates (at most ExtraPoolSize) hang under a
// root object "[Sfx]" made on first need, which outlives scene changes. A scene may lend it more
// voices (RegisterVoices); those go with their scene and are dropped from the pool at the next
// request. Every refusal is silent. Main thread only.

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/AudioEvent.h"
#include "platform/engine/Object.h"
#include "platform/engine/Signal.h"
#include "platform/math/Types.h"

namespace engine {
class AudioSource;
class Transform;
}  // namespace engine

namespace Quillmere {

class SfxLibrary;

class Sfx {
 public:
  Sfx() = delete;

  static constexpr int32_t ExtraPoolSize = 12;  // the most voices the service creates itself

  // A world sound at `position` (flat at the camera unless the sound is spatial).
  static void Play(const AudioEvent* sound, const engine::Vec3& position);
  static void Play(const engine::AssetRef<AudioEvent>& sound, const engine::Vec3& position) {
    Play(sound.Get(), position);
  }
  // A UI sound: flat at the camera, heard while the listener is paused.
  static void PlayUI(const AudioEvent* sound, float volumeScale = 1);
  static void PlayUI(const engine::AssetRef<AudioEvent>& sound, float volumeScale = 1) {
    PlayUI(sound.Get(), volumeScale);
  }

  // Lends the pool more voices (empty and already pooled entries are skipped). They come on top
  // of the created ones and are used, and stolen, like them.
  static void RegisterVoices(std::span<const engine::Ref<engine::AudioSource>> voices);

  static const SfxLibrary* Library();  // the active sound bank, or none
  // The stored "SoundEnabled" switch is 1 (absent counts as 1). Read from the preference store
  // on every call, so a switch flipped in the menu holds at once.
  static bool SoundOn();
  // Raised with the real length of a sound (clip length / pitch) whose duckMusic is set.
  static engine::Signal<float>& MusicDuckRequested();

  // Back to the state of a fresh process: no voices, no root, no duck handlers. Runs before any
  // scene loads; tests call it between cases.
  static void ResetStaticState();

  // Read-only views of the pool, for tests and diagnostics.
  static size_t PoolSize();          // voices pooled, destroyed ones included until purged
  static int32_t CreatedCount();     // voices created since the root was made
  static engine::Transform* Root();  // the "[Sfx]" root, or none
  static const AudioEvent* PlayingEvent(const engine::AudioSource& voice);  // last started on it

 private:
  static void PlayInternal(const AudioEvent* sound, const engine::Vec3& position, bool ui,
                           float volumeScale);
  static int CountPlaying(const AudioEvent& sound);
  static engine::AudioSource* NextSource();
};

}  // namespace Quillmere
