#pragma once
// The settings panel's three switches, music, sound and vibration: each shows an on or an off
// icon and is stored (and flushed) as soon as it flips. Music and sound also reach the app audio
// manager when there is one; vibration is only stored and shown.

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"

class AudioToggleUI final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("musicOn", musicOn);
    v("musicOff", musicOff);
    v("soundOn", soundOn);
    v("soundOff", soundOff);
    v("vibrationOn", vibrationOn);
    v("vibrationOff", vibrationOff);
  }
  template <class O>
  void Operations(O& o) {
    o("ToggleMusic", [this] { ToggleMusic(); });
    o("ToggleSound", [this] { ToggleSound(); });
    o("ToggleVibration", [this] { ToggleVibration(); });
  }

  void ToggleMusic();
  void ToggleSound();
  void ToggleVibration();

  bool MusicEnabled() const { return musicEnabled; }
  bool SoundEnabled() const { return soundEnabled; }
  bool VibrationEnabled() const { return vibrationEnabled; }

  // Icons; any may be missing.
  engine::Ref<engine::GameObject> musicOn, musicOff;
  engine::Ref<engine::GameObject> soundOn, soundOff;
  engine::Ref<engine::GameObject> vibrationOn, vibrationOff;

 private:
  void Start() override;
  void ApplyMusic() const;
  void ApplySound() const;
  void UpdateIcons() const;

  bool musicEnabled = true;
  bool soundEnabled = true;
  bool vibrationEnabled = true;
};
