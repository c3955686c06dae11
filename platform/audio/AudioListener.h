#pragma once
// The ears of a scene, on its camera: the first active one is where sound is heard from. The
// global pause and volume belong to the whole application, as the listener is a single thing
// to the player: pausing it holds every source that does not ignore the listener pause.

#include "platform/engine/Component.h"

namespace engine {

class AudioListener final : public Component {
 public:
  template <class V>
  void Fields(V&) {}

  static bool Pause();
  static void SetPause(bool paused);
  static float Volume();  // 0..1
  static void SetVolume(float volume);

 protected:
  void OnEnable() override;
};

}  // namespace engine
