/*
 * Holds the three switch states in memory, loaded from the store in Start, and passes each flip on
 * to the store, the audio manager and the icons. Every toggle changes its field first, since the
 * later steps read that field.
 */
#include "shell/AudioToggleUI.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/storage/PlayerPrefs.h"
#include "shell/AudioManager.h"

namespace {

// The music and sound keys must match those the audio manager reads and writes, or the two would
// disagree at the next start.
constexpr const char* kMusic = "MusicEnabled";
constexpr const char* kSound = "SoundEnabled";
constexpr const char* kVibration = "VibrationEnabled";

bool ReadSwitch(const char* key) {
  // A key never stored reads as on; a stored value other than 1 reads as off.
  return engine::PlayerPrefs::GetInt(key, 1) == 1;
}

// The player's choice survives a crash right after the tap.
void StoreSwitch(const char* key, bool on) {
  engine::PlayerPrefs::SetInt(key, on ? 1 : 0);
  engine::PlayerPrefs::Save();
}

void ShowPair(const engine::Ref<engine::GameObject>& on, const engine::Ref<engine::GameObject>& off,
              bool isOn) {
  // The icons are checked one by one, so a pair with one missing still updates the other.
  if (engine::GameObject* icon = on.Get()) icon->SetActive(isOn);
  if (engine::GameObject* icon = off.Get()) icon->SetActive(!isOn);
}

}  // namespace

void AudioToggleUI::Start() {
  musicEnabled = ReadSwitch(kMusic);
  soundEnabled = ReadSwitch(kSound);
  vibrationEnabled = ReadSwitch(kVibration);
  ApplyMusic();
  ApplySound();
  UpdateIcons();
}

void AudioToggleUI::ToggleMusic() {
  musicEnabled = !musicEnabled;
  StoreSwitch(kMusic, musicEnabled);
  // The manager writes the same value again without flushing; the flush has already happened in
  // StoreSwitch.
  ApplyMusic();
  UpdateIcons();
}

void AudioToggleUI::ToggleSound() {
  soundEnabled = !soundEnabled;
  StoreSwitch(kSound, soundEnabled);
  ApplySound();
  UpdateIcons();
}

void AudioToggleUI::ToggleVibration() {
  vibrationEnabled = !vibrationEnabled;
  StoreSwitch(kVibration, vibrationEnabled);
  UpdateIcons();
}

void AudioToggleUI::ApplyMusic() const {
  if (AudioManager* audio = AudioManager::Instance()) audio->SetMusic(musicEnabled);
}

void AudioToggleUI::ApplySound() const {
  if (AudioManager* audio = AudioManager::Instance()) audio->SetSFX(soundEnabled);
}

void AudioToggleUI::UpdateIcons() const {
  ShowPair(musicOn, musicOff, musicEnabled);
  ShowPair(soundOn, soundOff, soundEnabled);
  ShowPair(vibrationOn, vibrationOff, vibrationEnabled);
}

ENGINE_REGISTER_COMPONENT(AudioToggleUI);
