#pragma once
// The active sound bank with the UI slots filled, for HUD tests that listen: each sound is a
// silent clip named after its slot, heard through the null audio device's record.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/AudioEvent.h"
#include "core/Sfx.h"
#include "core/SfxLibrary.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/engine/World.h"
#include "platform/storage/PlayerPrefs.h"

namespace hudtest {

// Owns the bank and a throw-away preference store (sounds play only while "SoundEnabled" allows).
class HudSounds {
 public:
  explicit HudSounds(engine::World& w) : world(w) {
    Quillmere::Sfx::ResetStaticState();
    prefsFile =
        std::filesystem::temp_directory_path() /
        ("bw-hud-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".sqlite");
    engine::PlayerPrefs::Open(prefsFile);
    engine::PlayerPrefs::DeleteAll();
    bank = std::make_unique<Quillmere::SfxLibrary>();
    Quillmere::SfxLibrary::SetActive(bank.get());
    bank->uiTap = &Sound("uiTap");
    bank->uiPanelOpen = &Sound("uiPanelOpen");
    bank->uiPanelClose = &Sound("uiPanelClose");
  }
  ~HudSounds() {
    Quillmere::SfxLibrary::SetActive(nullptr);
    bank.reset();
    Quillmere::Sfx::ResetStaticState();
    engine::PlayerPrefs::Close();
    std::filesystem::remove(prefsFile);
  }
  HudSounds(const HudSounds&) = delete;
  HudSounds& operator=(const HudSounds&) = delete;

  Quillmere::AudioEvent& Sound(const std::string& clipName) {
    clips.push_back(engine::AudioClip::Create(clipName, 1000, 1, std::vector<float>(100, 0.0f)));
    sounds.push_back(std::make_unique<Quillmere::AudioEvent>());
    sounds.back()->clips.emplace_back(clips.back().get());
    return *sounds.back();
  }
  // Clip names of every sound started so far, oldest first (seen after the next frame).
  std::vector<std::string> Played() {
    std::vector<std::string> names;
    for (const engine::AudioPlayRecord& r :
         world.GetSystem<engine::AudioSystem>().GetNullDevice()->Played())
      names.emplace_back(r.clip);
    return names;
  }

  std::unique_ptr<Quillmere::SfxLibrary> bank;

 private:
  engine::World& world;
  std::filesystem::path prefsFile;
  std::vector<std::unique_ptr<engine::AudioClip>> clips;
  std::vector<std::unique_ptr<Quillmere::AudioEvent>> sounds;
  static inline int counter = 0;
};

}  // namespace hudtest
