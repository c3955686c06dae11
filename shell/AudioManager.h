#pragma once
// The app's audio player, one for the whole run: the music track filed under each loaded
// scene's name, named effects as one-shots with the music ducking under them, and the stored
// music and sound switches.
//
// The first manager of the run keeps itself across scene loads; a later copy removes its whole
// object at creation and does nothing else. Ducking runs on real time, so it works while the
// game is paused.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Signal.h"
#include "shell/SoundData.h"

class AudioManager final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("sounds", sounds);
    v("musics", musics);
    v("bgMusicVolume", bgMusicVolume);
    v("duckVolume", duckVolume);
    v("fadeDuration", fadeDuration);
  }
  template <class O>
  void Operations(O& o) {
    o("Play", [this](const std::string& soundName, float volume) { Play(soundName, volume); });
    o("PlayMusic", [this](const std::string& key) { PlayMusic(key); });
    o("SetMusic", [this](bool isOn) { SetMusic(isOn); });
    o("SetSFX", [this](bool isOn) { SetSFX(isOn); });
    o("SetMusicVolume", [this](float volume) { SetMusicVolume(volume); });
    o("SetSFXVolume", [this](float volume) { SetSFXVolume(volume); });
  }

  static AudioManager* Instance();  // the live manager of the run, or none

  void Play(std::string_view soundName, float volume);  // one effect, at `volume` x its level
  void PlayMusic(std::string_view key);  // the track filed under `key`; unknown: music plays on
  void SetMusic(bool isOn);              // mutes or unmutes and stores "MusicEnabled"
  void SetSFX(bool isOn);                // mutes or unmutes and stores "SoundEnabled"
  void SetMusicVolume(float volume);     // the player's music volume (0..1, not stored)
  void SetSFXVolume(float volume);

  float UserMusicVolume() const { return userMusicVolume; }
  engine::AudioSource* MusicSource() const { return musicSource.Get(); }
  engine::AudioSource* SfxSource() const { return sfxSource.Get(); }

  std::vector<SoundData> sounds;
  std::vector<MusicData> musics;  // keyed by scene name
  float bgMusicVolume = 0.7f;     // music volume until the player sets one
  float duckVolume = 0.3f;        // music volume while an effect plays (absolute, not a factor)
  float fadeDuration = 0.2f;      // seconds of the duck's fade down and back up

 private:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  engine::Routine Duck(float holdSeconds);
  engine::Routine FadeMusic(float from, float to);

  bool duplicate = false;
  std::unordered_map<std::string, engine::AssetRef<engine::AudioClip>> clipDict;
  std::unordered_map<std::string, engine::AssetRef<engine::AudioClip>> musicDict;
  engine::Ref<engine::AudioSource> sfxSource;
  engine::Ref<engine::AudioSource> musicSource;  // looping
  float userMusicVolume = 0.7f;                  // the volume a duck returns to
  engine::RoutineHandle duckRoutine;
  engine::Connection sceneLoaded;
};
