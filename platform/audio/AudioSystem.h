#pragma once
// A world's sound: every frame, after the components' LateUpdate, it places the enabled audio
// sources and the active listener where their objects are and runs the AudioEngine one step on
// real time, so sounds go on while the game is paused (time scale 0) and stop only for the
// listener's pause.
//
// Headless worlds use the null device; the desktop window asks for SDL (SetDefaultBackend before
// the world, or UseBackend on it). Without an active listener, sound is heard from the origin.

#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioEngine.h"
#include "platform/engine/Object.h"
#include "platform/engine/System.h"

namespace engine {

class AudioListener;
class AudioSource;
class NullAudioDevice;
class World;

class AudioSystem final : public System {
 public:
  explicit AudioSystem(World& world);

  static void SetDefaultBackend(AudioBackend backend);  // for audio systems made from now on
  void UseBackend(AudioBackend backend);                // logs what it fell back from
  void UseDevice(std::unique_ptr<AudioDevice> device);

  AudioEngine& Engine() { return engine; }
  AudioDevice& Device() { return engine.Device(); }
  NullAudioDevice* GetNullDevice() { return engine.GetNullDevice(); }
  AudioListener* ActiveListener() const;  // nullptr when no listener is active

  // Called by the components when they are enabled.
  void Add(AudioSource& source);
  void AddListener(AudioListener& listener);

  int Order() const override { return 1000; }  // after systems that move things
  void LateUpdate(World& world) override;

 private:
  AudioEngine engine;
  std::vector<Ref<AudioSource>> sources;  // attached here; pruned once disabled or gone
  std::vector<Ref<AudioListener>> listeners;
};

}  // namespace engine
