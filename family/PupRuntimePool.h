#pragma once
// The scene's fixed set of pup objects. Visible pups are taken from it and given back; activation
// always takes the lowest free pool index and release the oldest visible pup, so the pool indices
// a save records name the same pups at the next start.

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Object.h"
#include "platform/math/Types.h"

namespace Quillmere::Recovered {

class PupRuntimeActor;

class PupRuntimePool final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("entries", entries);
    v("initiallyActive", initiallyActive);
    // Run-time state, shown by state dumps.
    v("active", active);
    v("actors", actors);
    v("initialized", initialized);
  }

  PupRuntimePool();

  // Once only. Activates the first `startCount` entries (empty entries count towards it) and
  // deactivates the rest; a negative count means `initiallyActive`.
  void Initialize(int startCount);
  // Activates the lowest free pool index at the pose; false when none is free.
  bool TryAcquire(const engine::Vec3& position, const engine::Quat& rotation,
                  PupRuntimeActor*& actor);
  bool TryAcquireIndex(int index, const engine::Vec3& position, const engine::Quat& rotation,
                       PupRuntimeActor*& actor);
  void Release(PupRuntimeActor* actor);  // nothing for a pup that is not visible
  bool ReleaseOldest();                  // false when no pup is visible
  PupRuntimeActor* GetByIndex(int index);

  // The visible pups, oldest first.
  const std::vector<engine::Ref<PupRuntimeActor>>& Active() const { return active; }
  int Capacity() const { return int(entries.size()); }
  int FreeCount() const { return Capacity() - int(active.size()); }
  int InitiallyActive() const { return initiallyActive; }
  bool Initialized() const { return initialized; }

  std::vector<engine::Ref<PupRuntimeActor>> entries;  // the index here is the pool index
  int32_t initiallyActive = 3;  // start count when the family has no GameConfig

 private:
  bool IsActiveIndex(int index) const;
  void Activate(PupRuntimeActor& pup, const engine::Vec3& position, const engine::Quat& rotation);

  std::vector<engine::Ref<PupRuntimeActor>> active;
  std::vector<engine::Ref<PupRuntimeActor>> actors;  // entries by pool index, empty stay empty
  std::vector<uint8_t> visible;                      // per pool index: in `active`
  bool initialized = false;
};

}  // namespace Quillmere::Recovered
