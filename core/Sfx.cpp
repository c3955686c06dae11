/*
 * Turns a request to play an AudioEvent into a configured, playing voice. PlayInternal runs the
 * refusals first (switch, clip, cooldown, instance limit), then gets a voice from NextSource, sets
 * every property it relies on, starts it and records which sound it carries. That record lets
 * CountPlaying enforce the instance limit later. Everything shared sits in one SfxState, except
 * the last play time, which is kept on the event itself.
 */
#include "core/Sfx.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/SfxLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/math/Random.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Camera.h"

namespace Quillmere {
namespace {

// The map is swept of destroyed voices only once it grows past this many entries.
constexpr size_t kPlayingEventSweepAt = 64;

// The map key is only an id and cannot tell whether its voice still exists; the reference held
// here lets the sweep find out.
struct VoiceEvent {
  engine::Ref<engine::AudioSource> voice;
  engine::AssetRef<AudioEvent> sound;
};

struct SfxState {
  std::vector<engine::Ref<engine::AudioSource>> pool;     // created and lent, in order added
  std::unordered_map<uint64_t, VoiceEvent> playingEvent;  // by the voice's instance id
  engine::Ref<engine::Transform> root;
  int32_t createdCount = 0;
  engine::Signal<float> musicDuckRequested;
};

// Built empty on first use, which is the process start as far as any scene can tell.
SfxState& State() {
  static SfxState state;
  return state;
}

// A destroyed entry reads as null and would match a null voice, so the caller rules out null
// first.
bool Contains(const std::vector<engine::Ref<engine::AudioSource>>& pool,
              const engine::AudioSource* voice) {
  return std::any_of(pool.begin(), pool.end(), [voice](const auto& v) { return v.Get() == voice; });
}

// Returns null when there is no current world. The new voice joins the pool and counts towards
// ExtraPoolSize.
engine::AudioSource* CreateVoice(SfxState& s) {
  engine::World* world = engine::World::Current();
  if (!world) return nullptr;
  if (!s.root) {
    // In the persistent scene, so the voices survive scene changes and are never part of one.
    engine::GameObject& root = world->CreateObject("[Sfx]", true, &world->PersistentScene());
    s.root = &root.GetTransform();
  }
  // Built inactive so the source is set up before it wakes: it must never start by itself.
  engine::GameObject& object = world->CreateObject("Voice " + std::to_string(s.createdCount), false,
                                                   &world->PersistentScene());
  object.GetTransform().SetParent(s.root.Get(), false);
  auto& voice = object.AddComponent<engine::AudioSource>();
  voice.playOnAwake = false;
  voice.dopplerLevel = 0;
  object.SetActive(true);
  s.pool.emplace_back(&voice);
  ++s.createdCount;
  return &voice;
}

}  // namespace

void Sfx::Play(const AudioEvent* sound, const engine::Vec3& position) {
  PlayInternal(sound, position, false, 1);
}

void Sfx::PlayUI(const AudioEvent* sound, float volumeScale) {
  PlayInternal(sound, engine::Vec3(0.0f), true, volumeScale);
}

void Sfx::PlayInternal(const AudioEvent* sound, const engine::Vec3& position, bool ui,
                       float volumeScale) {
  if (!sound || !SoundOn()) return;
  const engine::AudioClip* clip = sound->NextClip();
  if (!clip) return;

  const float now = engine::Time::RealNow();
  // A last play time of 0 means not played yet. With a cooldown of 0.1 s and a last play at 5.00,
  // a request at 5.05 is dropped and one at 5.20 passes.
  if (sound->cooldown > 0 && sound->lastPlayTime > 0 && now - sound->lastPlayTime < sound->cooldown)
    return;
  // A limit of 0 or less means no limit.
  if (sound->maxInstances > 0 && CountPlaying(*sound) >= sound->maxInstances) return;
  // Taken before a voice is sought: a sound dropped for want of a voice still waits its cooldown.
  sound->lastPlayTime = now;

  engine::AudioSource* voice = NextSource();
  if (!voice) return;

  const bool flat = !sound->spatial || ui;
  engine::Vec3 at = position;
  // Without a main camera a flat sound keeps the given position.
  if (flat)
    if (const engine::Camera* camera = engine::Camera::Main())
      at = camera->GetTransform().Position();
  voice->GetTransform().SetPosition(at);
  voice->position = at;

  voice->clip = engine::AssetRef<engine::AudioClip>(clip);
  voice->outputAudioMixerGroup = sound->mixerGroup;
  voice->spatialBlend = flat ? 0.0f : 1.0f;
  voice->minDistance = std::max(0.1f, sound->minDistance);
  // Keeps the far distance at least 0.1 beyond the near one, whatever the event holds.
  voice->maxDistance = std::max(voice->minDistance + 0.1f, sound->maxDistance);
  voice->ignoreListenerPause = ui;

  // The two ends may be stored in either order. The floor of 0.1 keeps the pitch positive, which
  // the division for the duck length below needs.
  const float low = std::max(0.1f, std::min(sound->pitchRange.x, sound->pitchRange.y));
  const float high = std::max(0.1f, std::max(sound->pitchRange.x, sound->pitchRange.y));
  voice->pitch = engine::Random::Range(low, high);

  const float attenuationDb =
      sound->volumeRandomDb > 0 ? engine::Random::Range(-sound->volumeRandomDb, 0.0f) : 0.0f;
  // Decibels become a factor of 10^(dB / 20), so -6 dB gives about 0.5. The random part only
  // lowers the volume, and it applies after the clamp: 0.8 at scale 2 is cut to 1 first.
  voice->volume = std::pow(10.0f, attenuationDb / 20) *
                  std::clamp(std::max(0.0f, volumeScale) * sound->volume, 0.0f, 1.0f);

  voice->loop = false;
  voice->Play();
  // Overwrites the entry of the sound this voice carried before, so a stolen voice stops counting
  // for its old sound.
  State().playingEvent[voice->InstanceId()] =
      VoiceEvent{engine::Ref<engine::AudioSource>(voice), engine::AssetRef<AudioEvent>(sound)};

  engine::Signal<float>& duck = State().musicDuckRequested;
  // A 3 s clip at pitch 1.5 asks for 2 s of ducking.
  if (sound->duckMusic && duck.HasHandlers()) duck.Raise(clip->Length() / voice->pitch);
}

// Entries stay in the map after a sound ends, so a voice counts only while it is playing. This
// runs before NextSource purges the pool, hence the null check.
int Sfx::CountPlaying(const AudioEvent& sound) {
  const SfxState& s = State();
  int count = 0;
  for (const auto& ref : s.pool) {
    const engine::AudioSource* voice = ref.Get();
    if (!voice || !voice->IsPlaying()) continue;
    auto it = s.playingEvent.find(voice->InstanceId());
    if (it != s.playingEvent.end() && it->second.sound.Get() == &sound) ++count;
  }
  return count;
}

// Tries an idle voice first, then a new one, and steals only when the service has created its full
// number. Returns null if no voice can be created or none is active.
engine::AudioSource* Sfx::NextSource() {
  SfxState& s = State();
  // Voices lent by a scene go with it; they are dropped here, never dereferenced.
  std::erase_if(s.pool, [](const auto& voice) { return !voice; });
  if (s.playingEvent.size() > kPlayingEventSweepAt)
    std::erase_if(s.playingEvent, [](const auto& entry) { return !entry.second.voice; });

  for (const auto& voice : s.pool)
    if (!voice->IsPlaying() && voice->IsActiveAndEnabled()) return voice.Get();

  // With the root gone, its voices are taken as gone too, and the allowance of ExtraPoolSize
  // starts afresh.
  if (!s.root) s.createdCount = 0;
  if (s.createdCount < ExtraPoolSize) return CreateVoice(s);

  // Every voice is busy: cut the one furthest into its clip (the earlier one on a tie).
  engine::AudioSource* longest = nullptr;
  float longestTime = 0;
  // The purge above removed the empty references, so these can be dereferenced without a check.
  for (const auto& ref : s.pool) {
    engine::AudioSource* voice = ref.Get();
    if (!voice->IsActiveAndEnabled()) continue;
    const float time = voice->GetTime();
    if (!longest || time > longestTime) {
      longest = voice;
      longestTime = time;
    }
  }
  return longest;
}

// Gives lent voices the same settings CreateVoice uses. They do not raise createdCount, so they
// leave the service's own allowance untouched.
void Sfx::RegisterVoices(std::span<const engine::Ref<engine::AudioSource>> voices) {
  SfxState& s = State();
  for (const auto& ref : voices) {
    engine::AudioSource* voice = ref.Get();
    if (!voice || Contains(s.pool, voice)) continue;
    voice->playOnAwake = false;
    voice->loop = false;
    voice->dopplerLevel = 0;
    s.pool.emplace_back(voice);
  }
}

const SfxLibrary* Sfx::Library() {
  return SfxLibrary::Active();
}

bool Sfx::SoundOn() {
  // Any stored value other than 1 counts as off.
  return engine::PlayerPrefs::GetInt("SoundEnabled", 1) == 1;
}

engine::Signal<float>& Sfx::MusicDuckRequested() {
  return State().musicDuckRequested;
}

// Only forgets the voices and does not stop or destroy them. Cooldowns also survive, since the
// last play time lives on each event.
void Sfx::ResetStaticState() {
  SfxState& s = State();
  s.pool.clear();
  s.playingEvent.clear();
  s.root.Reset();
  s.createdCount = 0;
  s.musicDuckRequested.DisconnectAll();
}

size_t Sfx::PoolSize() {
  return State().pool.size();
}
int32_t Sfx::CreatedCount() {
  return State().createdCount;
}
engine::Transform* Sfx::Root() {
  return State().root.Get();
}

// Still returns the sound after it has finished; null means nothing was recorded for this voice or
// the event has been unloaded.
const AudioEvent* Sfx::PlayingEvent(const engine::AudioSource& voice) {
  const SfxState& s = State();
  auto it = s.playingEvent.find(voice.InstanceId());
  return it == s.playingEvent.end() ? nullptr : it->second.sound.Get();
}

}  // namespace Quillmere
