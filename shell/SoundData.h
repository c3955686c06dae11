#pragma once
// Named entries of the app audio manager's tables: an effect by its name, a music track by the
// name of the scene it plays in.

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Fields.h"

struct SoundData {
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("clip", clip);
  }
  std::string name;  // empty: skipped
  engine::AssetRef<engine::AudioClip> clip;
};

struct MusicData {
  template <class V>
  void Fields(V& v) {
    v("key", key);
    v("clip", clip);
  }
  std::string key;  // a scene name; empty: skipped
  engine::AssetRef<engine::AudioClip> clip;
};
