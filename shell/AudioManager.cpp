/*
 * Keeps two audio sources on one object that outlives scene changes, a looping one for music and
 * one for effects, and drives both from name-to-clip maps built once in Awake. Awake fills the
 * maps and creates the sources before OnEnable connects to the scene signal, so a scene name
 * arriving there can be looked up at once. Effects go through Play, which also starts a routine
 * that lowers and restores the music. The setters, the fades and the duck share userMusicVolume as
 * the level to return to.
 */
#include "shell/AudioManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/storage/PlayerPrefs.h"

namespace {

engine::Ref<AudioManager> instance;

constexpr const char* kMusicEnabled = "MusicEnabled";
constexpr const char* kSoundEnabled = "SoundEnabled";

// Volumes come from the store and from sliders: keep them audible-range numbers.
float SaneVolume(float volume, float fallback) {
  // NaN is tested first because std::clamp would hand it back unchanged. A stored 1.4 becomes 1,
  // and -0.2 becomes 0.
  return std::isnan(volume) ? fallback : std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace

AudioManager* AudioManager::Instance() {
  return instance.Get();
}

void AudioManager::Awake() {
  if (AudioManager* live = instance.Get(); live && live != this) {
    // The flag makes OnEnable leave the scene signal alone, so a copy awaiting destruction starts
    // no music.
    duplicate = true;
    GetWorld().Destroy(GetGameObject());
    return;
  }
  instance = this;
  GetWorld().DontDestroyOnLoad(GetGameObject());

  // A later entry of the same name replaces an earlier one.
  for (const SoundData& s : sounds)
    if (!s.name.empty()) clipDict[s.name] = s.clip;
  for (const MusicData& m : musics)
    if (!m.key.empty()) musicDict[m.key] = m.clip;

  engine::GameObject& go = GetGameObject();
  engine::AudioSource& music = go.AddComponent<engine::AudioSource>();
  music.loop = true;
  music.playOnAwake = false;
  musicSource = &music;
  const float musicVolume =
      SaneVolume(engine::PlayerPrefs::GetFloat("MusicVolume", bgMusicVolume), bgMusicVolume);
  const float soundVolume = SaneVolume(engine::PlayerPrefs::GetFloat("SoundVolume", 1), 1);
  engine::AudioSource& sfx = go.AddComponent<engine::AudioSource>();
  sfx.playOnAwake = false;
  sfxSource = &sfx;

  // The setters skip a missing source, so both sources must be assigned before these calls for the
  // stored values to take effect.
  SetMusicVolume(musicVolume);
  SetSFXVolume(soundVolume);
  // Only exactly 1 is on; anything else is rewritten as 0.
  SetMusic(engine::PlayerPrefs::GetInt(kMusicEnabled, 1) == 1);
  SetSFX(engine::PlayerPrefs::GetInt(kSoundEnabled, 1) == 1);
}

void AudioManager::OnEnable() {
  if (duplicate) return;
  // The handler captures this, so the connection is kept for OnDisable to cut.
  sceneLoaded =
      GetWorld().sceneLoaded.Connect([this](const std::string& scene) { PlayMusic(scene); });
}

void AudioManager::OnDisable() {
  sceneLoaded.Disconnect();
}

void AudioManager::PlayMusic(std::string_view key) {
  engine::AudioSource* music = musicSource.Get();
  const auto it = musicDict.find(std::string(key));
  // An unknown key or an entry without a clip leaves the current track untouched.
  if (!music || it == musicDict.end() || !it->second) return;
  if (music->clip == it->second) return;  // the same track plays on without a restart
  music->clip = it->second;
  music->Play();
}

void AudioManager::Play(std::string_view soundName, float volume) {
  const auto it = clipDict.find(std::string(soundName));
  if (it == clipDict.end() || !it->second) {
    engine::Log::Warning("Sound not found: " + std::string(soundName), &GetGameObject());
    return;
  }
  if (engine::AudioSource* sfx = sfxSource.Get()) sfx->PlayOneShot(it->second, volume);
  // A new effect replaces the running duck, so the hold is timed from the latest effect.
  StopRoutine(duckRoutine);
  duckRoutine = StartRoutine(Duck(it->second->Length()));
}

// With the default 0.2 s fades, a 1 s clip takes about 1.4 s in all: down from 0.7 to 0.3, a 1 s
// hold, then back up. A player volume of 0.2 gives two flat fades.
engine::Routine AudioManager::Duck(float holdSeconds) {
  // Ducking never raises the music: a player volume below duckVolume stays where it is.
  co_await FadeMusic(userMusicVolume, std::min(duckVolume, userMusicVolume));
  co_await engine::WaitRealSeconds{holdSeconds};
  // Both ends are worked out again because the player may have moved the volume during the hold.
  co_await FadeMusic(std::min(duckVolume, userMusicVolume), userMusicVolume);
  // The fade's target was fixed when it began; this picks up a volume set while it was rising.
  if (engine::AudioSource* music = musicSource.Get()) music->volume = userMusicVolume;
}

// Steps once per frame on real time, starting in the frame that asked for the fade.
engine::Routine AudioManager::FadeMusic(float from, float to) {
  float t = 0;
  // A fadeDuration of zero or less skips the loop, and with it the division, and goes straight to
  // the target.
  while (t < fadeDuration) {
    t += engine::Time::UnscaledDelta();
    if (engine::AudioSource* music = musicSource.Get())
      music->volume = from + (to - from) * std::clamp(t / fadeDuration, 0.0f, 1.0f);
    co_await engine::NextFrame{};
  }
  if (engine::AudioSource* music = musicSource.Get()) music->volume = to;
}

void AudioManager::SetMusic(bool isOn) {
  // Muting is separate from volume, so switching back on needs no remembered level.
  if (engine::AudioSource* music = musicSource.Get()) music->mute = !isOn;
  engine::PlayerPrefs::SetInt(kMusicEnabled, isOn ? 1 : 0);
}

void AudioManager::SetSFX(bool isOn) {
  if (engine::AudioSource* sfx = sfxSource.Get()) sfx->mute = !isOn;
  engine::PlayerPrefs::SetInt(kSoundEnabled, isOn ? 1 : 0);
}

void AudioManager::SetMusicVolume(float volume) {
  // NaN keeps the previous player volume.
  userMusicVolume = SaneVolume(volume, userMusicVolume);
  if (engine::AudioSource* music = musicSource.Get()) music->volume = userMusicVolume;
}

void AudioManager::SetSFXVolume(float volume) {
  if (engine::AudioSource* sfx = sfxSource.Get()) sfx->volume = SaneVolume(volume, sfx->volume);
}

ENGINE_REGISTER_COMPONENT(AudioManager);
