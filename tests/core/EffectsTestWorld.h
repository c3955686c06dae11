#pragma once
// A small world for the sound and effect tests: a fresh sound service, a throw-away preference
// store, a seeded random sequence and a clock that has left zero (a cooldown counts from a play
// at a real time above 0). Steps run with a fixed dt.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/AudioEvent.h"
#include "core/Sfx.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/engine/Asset.h"
#include "platform/engine/World.h"
#include "platform/math/Random.h"
#include "platform/storage/PlayerPrefs.h"

namespace coretest {

// Points the data at a throw-away folder of prefabs and assets for the life of a test.
class TempEffectData {
 public:
  TempEffectData() {
    root = std::filesystem::temp_directory_path() /
           ("bw-effects-data-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(root / "assets");
    std::filesystem::create_directories(root / "prefabs" / "vfx");
    previous = engine::Assets::DataRoot();
    engine::Assets::SetDataRoot(root.string());
    engine::Assets::UnloadAll();
  }
  ~TempEffectData() {
    engine::Assets::UnloadAll();
    engine::Assets::SetDataRoot(previous);
    std::filesystem::remove_all(root);
  }
  TempEffectData(const TempEffectData&) = delete;
  TempEffectData& operator=(const TempEffectData&) = delete;

  void Write(const std::string& relative, const std::string& text) const {
    std::filesystem::create_directories((root / relative).parent_path());
    std::ofstream(root / relative) << text;
  }

 private:
  std::filesystem::path root;
  std::string previous;
  static inline int counter = 0;
};

class EffectsTestWorld {
 public:
  static constexpr float kDt = 0.02f;

  EffectsTestWorld() {
    Quillmere::Sfx::ResetStaticState();
    prefsFile =
        std::filesystem::temp_directory_path() /
        ("bw-effects-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".sqlite");
    engine::PlayerPrefs::Open(prefsFile);
    engine::PlayerPrefs::DeleteAll();
    engine::Random::Seed(20240611);
    world = std::make_unique<engine::World>();
    world->CreateScene("Effects");
    Step();
  }
  ~EffectsTestWorld() {
    world.reset();
    Quillmere::Sfx::ResetStaticState();
    engine::PlayerPrefs::Close();
    std::filesystem::remove(prefsFile);
  }
  EffectsTestWorld(const EffectsTestWorld&) = delete;
  EffectsTestWorld& operator=(const EffectsTestWorld&) = delete;

  engine::World& World() { return *world; }
  void Step(float scaledDt = kDt, float realDt = kDt) { world->StepWith(scaledDt, realDt); }
  void StepFor(float realSeconds, float timeScale = 1) {
    for (float t = 0; t < realSeconds - 1e-4f; t += kDt) Step(kDt * timeScale, kDt);
  }
  const std::vector<engine::AudioPlayRecord>& Played() {
    return world->GetSystem<engine::AudioSystem>().GetNullDevice()->Played();
  }

  // A silent clip of the given length, owned by the fixture.
  const engine::AudioClip* Clip(const std::string& name, float seconds) {
    const std::vector<float> samples(size_t(seconds * 1000), 0.0f);
    clips.push_back(engine::AudioClip::Create(name, 1000, 1, samples));
    return clips.back().get();
  }
  // A sound with one clip of `seconds`; the caller sets its rules.
  Quillmere::AudioEvent& Sound(const std::string& clipName, float seconds = 1) {
    sounds.push_back(std::make_unique<Quillmere::AudioEvent>());
    sounds.back()->clips.emplace_back(Clip(clipName, seconds));
    return *sounds.back();
  }

 private:
  std::filesystem::path prefsFile;
  std::unique_ptr<engine::World> world;
  std::vector<std::unique_ptr<engine::AudioClip>> clips;
  std::vector<std::unique_ptr<Quillmere::AudioEvent>> sounds;
  static inline int counter = 0;
};

}  // namespace coretest
