#pragma once
// The gameplay scene's single effect director. Gameplay code names a moment and a world point
// (Play); the director plays the extra sounds the editor lists for that moment and shows a pooled
// particle effect there, which goes back to its pool once its particles have died out or its
// lifetime of game time has run out.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/AudioEvent.h"
#include "core/GameplayVfxCue.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/scenefx/ParticleSystem.h"

namespace Quillmere::Recovered {

class GameplayVfxDirector final : public engine::Component {
 public:
  struct CueEntry {
    GameplayVfxCue cue = GameplayVfxCue::TreeHit;
    std::string prefab;     // effect template: a prefab name ("vfx/TreeHit"); empty shows nothing
    float scale = 1;        // 0.05..2, times the template's own scale
    float maxLifetime = 5;  // seconds of game time before it is recycled (at least 0.5)
    template <class V>
    void Fields(V& v) {
      v("cue", cue);
      v("prefab", prefab);
      v("scale", scale);
      v("maxLifetime", maxLifetime);
    }
  };
  struct CueSound {
    GameplayVfxCue cue = GameplayVfxCue::TreeHit;
    std::vector<engine::AssetRef<AudioEvent>> sounds;  // each played at the effect's point
    template <class V>
    void Fields(V& v) {
      v("cue", cue);
      v("sounds", sounds);
    }
  };

  template <class V>
  void Fields(V& v) {
    v("cues", cues);
    v("cueSounds", cueSounds);
    v("maxConcurrent", maxConcurrent);
    v("maxCachedPerPrefab", maxCachedPerPrefab);
  }
  // "PlayTreeHit", "PlayTreeFall", ...: each cue at the director's own position (headless runs).
  template <class O>
  void Operations(O& o) {
    for (GameplayVfxCue cue : AllGameplayVfxCues())
      o("Play" + std::string(GameplayVfxCueName(cue)),
        [this, cue] { Play(cue, GetTransform().Position()); });
  }

  // The cue's sounds and effect at `position` through the active director; nothing at all
  // (not even a sound) when there is none. The one entry gameplay code uses.
  static void Play(GameplayVfxCue cue, const engine::Vec3& position);
  static GameplayVfxDirector* Instance();  // the director in use, or none

  int32_t ActiveCount() const { return int32_t(playing.size()); }  // effects playing now
  size_t IdleCount(const std::string& prefab) const;               // instances waiting in its pool

  std::vector<CueEntry> cues;
  std::vector<CueSound> cueSounds;
  int32_t maxConcurrent = 24;      // 1..48: most effects alive at once
  int32_t maxCachedPerPrefab = 6;  // 0..12: most idle instances kept per template

 private:
  struct Effect {
    engine::Ref<engine::GameObject> object;
    std::vector<engine::Ref<engine::ParticleSystem>> systems;  // its own and its children's
  };
  struct TemplatePool {
    engine::Vec3 templateScale{1.0f};  // the template root's own local scale
    std::vector<Effect> idle;          // a stack: the last one back goes out first
  };

  // An effect out of the pool until it has died out or its time is up (game time).
  struct Playing {
    Effect effect;
    TemplatePool* pool = nullptr;
    float timeout = 0;
    float elapsed = 0;
    uint64_t startFrame = 0;  // first looked at on the next frame
  };

  void Awake() override;
  void Update() override;
  // Effects under an inactive director are never simulated, so they go back at once.
  void OnDisable() override;
  void OnDestroy() override;

  void Emit(GameplayVfxCue cue, const engine::Vec3& position);
  const CueEntry* FindEntry(GameplayVfxCue cue) const;
  bool TakeInstance(const std::string& prefab, TemplatePool& pool, Effect& out);
  void Recycle(Playing& done);

  std::unordered_map<std::string, TemplatePool> cached;  // nodes: pointers stay valid
  std::vector<Playing> playing;                          // in the order they started
};

}  // namespace Quillmere::Recovered
