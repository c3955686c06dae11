#pragma once
// A world for the app-shell tests: a throw-away data folder for the scenes a test writes, an
// empty preference store, generated clips, and frames of real time.

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/device/Device.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/math/Random.h"
#include "platform/storage/PlayerPrefs.h"

namespace shelltest {

using namespace engine;

class ShellWorld {
 public:
  static constexpr float kDt = 0.01f;

  ShellWorld() {
    root = std::filesystem::temp_directory_path() /
           ("bw-shell-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "assets");
    previousRoot = Assets::DataRoot();
    Assets::SetDataRoot(root.string());
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    Device::ResetForTests();
    Log::Clear();
    Random::Seed(4106);
    world = std::make_unique<World>();
    world->CreateScene("Test");
  }
  ~ShellWorld() {
    world.reset();
    Assets::SetDataRoot(previousRoot);
    std::filesystem::remove_all(root);
  }
  ShellWorld(const ShellWorld&) = delete;
  ShellWorld& operator=(const ShellWorld&) = delete;

  // data/scenes/NAME.json of this test; an empty scene unless `json` says otherwise.
  void WriteScene(const std::string& name, const std::string& json = R"({"objects": []})") const {
    std::ofstream(root / "scenes" / (name + ".json")) << json;
  }

  // A mono clip of `seconds` at 1 kHz.
  AudioClip& Clip(const std::string& name, float seconds) {
    std::vector<float> samples(size_t(std::lround(seconds * 1000)), 0.25f);
    clips.push_back(AudioClip::Create(name, 1000, 1, samples));
    return *clips.back();
  }

  void Step(float realDt = kDt) { world->StepWith(realDt * Time::Scale(), realDt); }
  void StepFor(float realSeconds) {
    const int frames = int(std::lround(realSeconds / kDt));
    for (int i = 0; i < frames; ++i) Step();
  }

  std::unique_ptr<World> world;

 private:
  std::filesystem::path root;
  std::string previousRoot;
  std::vector<std::unique_ptr<AudioClip>> clips;
  static inline int counter = 0;
};

}  // namespace shelltest
