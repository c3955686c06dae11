/*
 * Turns a fixed array of pups on and off by index instead of creating and destroying them.
 * `visible` answers by index whether a pup is out, while `active` keeps the order in which they
 * came out, and a pup enters or leaves both in the same call. Acquiring and looking up by index
 * run Initialize(-1) first, so the pool sets itself up on first use if nobody did so before.
 */
#include "family/PupRuntimePool.h"

#include <algorithm>

#include "family/PupRuntimeActor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"

namespace Quillmere::Recovered {

namespace {
// Reserved room, not a limit: the list still grows past it.
constexpr size_t kActiveRoom = 64;
}

PupRuntimePool::PupRuntimePool() { active.reserve(kActiveRoom); }

// The first call decides the start count and later ones return at once. With 5 entries, -1 gives
// `initiallyActive` (3 by default), 0 shows none and 9 is clamped to 5.
void PupRuntimePool::Initialize(int startCount) {
  if (initialized) return;
  actors.assign(entries.size(), {});
  visible.assign(entries.size(), 0);
  const int count = startCount < 0 ? initiallyActive : startCount;
  const int n = std::clamp(count, 0, int(entries.size()));
  // Marked first: a pup spawned below may already ask the pool about itself.
  initialized = true;
  for (size_t i = 0; i < entries.size(); ++i) {
    PupRuntimeActor* pup = entries[i].Get();
    if (!pup) continue;
    actors[i] = pup;
    pup->SetPoolIndex(int(i));
    const bool show = int(i) < n;
    engine::GameObject& go = pup->GetGameObject();
    if (go.ActiveSelf() != show) go.SetActive(show);
    if (show) {
      active.push_back(pup);
      visible[i] = 1;
      pup->OnSpawned();
    }
  }
}

bool PupRuntimePool::IsActiveIndex(int index) const {
  return index >= 0 && size_t(index) < visible.size() && visible[size_t(index)] != 0;
}

bool PupRuntimePool::TryAcquire(const engine::Vec3& position, const engine::Quat& rotation,
                                PupRuntimeActor*& actor) {
  Initialize(-1);
  actor = nullptr;
  for (size_t i = 0; i < actors.size(); ++i)
    if (actors[i] && !IsActiveIndex(int(i))) return TryAcquireIndex(int(i), position, rotation, actor);
  return false;
}

bool PupRuntimePool::TryAcquireIndex(int index, const engine::Vec3& position,
                                     const engine::Quat& rotation, PupRuntimeActor*& actor) {
  Initialize(-1);
  actor = nullptr;
  // Refusing an index that is already visible keeps a pup from entering `active` twice.
  if (index < 0 || size_t(index) >= actors.size() || IsActiveIndex(index)) return false;
  PupRuntimeActor* pup = actors[size_t(index)].Get();
  if (!pup) return false;
  Activate(*pup, position, rotation);
  active.push_back(pup);
  visible[size_t(index)] = 1;
  pup->OnSpawned();
  actor = pup;
  return true;
}

void PupRuntimePool::Activate(PupRuntimeActor& pup, const engine::Vec3& position,
                              const engine::Quat& rotation) {
  engine::GameObject& go = pup.GetGameObject();
  // The pose is set before the object is switched on, so the pup becomes active already standing
  // in its new place.
  go.GetTransform().SetPositionAndRotation(position, rotation);
  go.SetActive(true);
}

void PupRuntimePool::Release(PupRuntimeActor* actor) {
  if (!actor) return;
  const auto it = std::find_if(active.begin(), active.end(),
                               [actor](const engine::Ref<PupRuntimeActor>& r) { return r.Get() == actor; });
  // A pup not in the list is left alone, so releasing it twice despawns it once.
  if (it == active.end()) return;
  active.erase(it);
  const int index = actor->PoolIndex();
  if (index >= 0 && size_t(index) < visible.size()) visible[size_t(index)] = 0;
  // Despawning comes before the object is switched off, so OnDespawned runs while the pup is still
  // active.
  actor->OnDespawned();
  actor->GetGameObject().SetActive(false);
}

bool PupRuntimePool::ReleaseOldest() {
  // A pup destroyed behind the pool's back is dropped from the list, not counted as a release.
  while (!active.empty() && !active.front()) {
    active.erase(active.begin());
  }
  if (active.empty()) return false;
  Release(active.front().Get());
  return true;
}

PupRuntimeActor* PupRuntimePool::GetByIndex(int index) {
  Initialize(-1);
  if (index < 0 || size_t(index) >= actors.size()) return nullptr;
  return actors[size_t(index)].Get();
}

}  // namespace Quillmere::Recovered

ENGINE_REGISTER_COMPONENT(Quillmere::Recovered::PupRuntimePool);
