/*
 * Turns a cue and a point into sounds and a pooled particle effect. The static Play hands the call
 * to the one registered director, whose Emit plays the sounds, takes an instance from the prefab's
 * pool or makes one, and adds it to the playing list. Update ages that list and sends finished
 * effects through Recycle, which refills the pool or destroys the surplus. Awake must have
 * registered a director before Play has any effect.
 */
#include "core/GameplayVfxDirector.h"

#include <algorithm>

#include "core/Sfx.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace Quillmere::Recovered {
namespace {

engine::Ref<GameplayVfxDirector>& InstanceRef() {
  static engine::Ref<GameplayVfxDirector> instance;
  return instance;
}

// A system on an inactive object is never simulated, so it cannot die out either: it does not
// hold its effect back from the pool.
bool AnyAlive(const std::vector<engine::Ref<engine::ParticleSystem>>& systems) {
  for (const auto& system : systems)
    if (system && system->GetGameObject().ActiveInHierarchy() && system->IsAlive(false))
      return true;
  return false;
}

void StopAndClear(const std::vector<engine::Ref<engine::ParticleSystem>>& systems) {
  for (const auto& system : systems)
    if (system) system->Stop(false, engine::ParticleStopBehavior::StopEmittingAndClear);
}

}  // namespace

void GameplayVfxDirector::Play(GameplayVfxCue cue, const engine::Vec3& position) {
  if (GameplayVfxDirector* director = InstanceRef().Get()) director->Emit(cue, position);
}

GameplayVfxDirector* GameplayVfxDirector::Instance() {
  return InstanceRef().Get();
}

size_t GameplayVfxDirector::IdleCount(const std::string& prefab) const {
  auto it = cached.find(prefab);
  return it == cached.end() ? 0 : it->second.idle.size();
}

void GameplayVfxDirector::Awake() {
  GameplayVfxDirector* current = InstanceRef().Get();
  if (current && current != this) {
    SetEnabled(false);  // a second director stays out of use; Play keeps the first
    return;
  }
  InstanceRef() = this;
}

void GameplayVfxDirector::OnDestroy() {
  // Only the registered director clears the reference, so destroying a duplicate leaves the first
  // in use.
  if (InstanceRef().Get() == this) InstanceRef().Reset();
}

const GameplayVfxDirector::CueEntry* GameplayVfxDirector::FindEntry(GameplayVfxCue cue) const {
  // The first match wins: a second entry for the same cue is not shown, whereas Emit plays the
  // sounds of each matching entry.
  for (const CueEntry& entry : cues)
    if (entry.cue == cue) return &entry;
  return nullptr;
}

void GameplayVfxDirector::Emit(GameplayVfxCue cue, const engine::Vec3& position) {
  // The sounds go out even when no particles are shown.
  for (const CueSound& entry : cueSounds)
    if (entry.cue == cue)
      for (const auto& sound : entry.sounds) Sfx::Play(sound, position);

  // An inactive director's effects would never show nor die out.
  if (!IsActiveAndEnabled() || ActiveCount() >= maxConcurrent) return;
  const CueEntry* entry = FindEntry(cue);
  if (!entry || entry->prefab.empty()) return;

  TemplatePool& pool = cached[entry->prefab];
  Effect effect;
  if (!TakeInstance(entry->prefab, pool, effect)) return;

  engine::GameObject& object = *effect.object;
  engine::Transform& transform = object.GetTransform();
  transform.SetPositionAndRotation(position, engine::Quat(1, 0, 0, 0));
  // Scales from the stored template scale, not the instance's current one, so reuse does not
  // compound it: template 2 with entry 0.5 gives 1 each time.
  transform.SetLocalScale(pool.templateScale * std::max(0.05f, entry->scale));
  object.SetActive(true);
  // Cleared and replayed rather than made anew: each system on its own, inactive ones too.
  for (const auto& system : effect.systems) {
    if (!system) continue;
    system->Stop(false, engine::ParticleStopBehavior::StopEmittingAndClear);
    system->Clear(false);
    system->Play(false);
  }

  // The pool pointer outlives later insertions into the map, whose nodes do not move on a rehash.
  playing.push_back({std::move(effect), &pool, std::max(0.5f, entry->maxLifetime), 0,
                     engine::Time::FrameCount()});
}

bool GameplayVfxDirector::TakeInstance(const std::string& prefab, TemplatePool& pool, Effect& out) {
  if (pool.idle.empty()) {
    engine::GameObject* object = GetWorld().Instantiate(prefab, &GetTransform());
    if (!object) return false;
    // Read before Emit rescales the new instance, while it still has the template's own scale.
    pool.templateScale = object->GetTransform().LocalScale();
    std::vector<engine::ParticleSystem*> systems;
    object->GetComponentsInChildren(systems, /*includeInactive=*/true);
    out.object = object;
    out.systems.assign(systems.begin(), systems.end());
  } else {
    out = std::move(pool.idle.back());
    pool.idle.pop_back();
  }
  return bool(out.object);
}

void GameplayVfxDirector::Update() {
  const uint64_t frame = engine::Time::FrameCount();
  const float dt = engine::Time::Delta();  // game time: the timeout stands still while paused
  for (size_t i = 0; i < playing.size();) {
    Playing& p = playing[i];
    if (p.startFrame == frame) {
      ++i;
    } else if (p.effect.object && p.elapsed < p.timeout && AnyAlive(p.effect.systems)) {
      // Time is added after the check, so an effect may overrun: with timeout 0.5 and steps of 0.2
      // it reaches 0.6 and is recycled on the fourth look.
      p.elapsed += dt;
      ++i;
    } else {
      Recycle(p);
      // The index stays put, because the next effect slides into this slot.
      playing.erase(playing.begin() + std::ptrdiff_t(i));
    }
  }
}

void GameplayVfxDirector::OnDisable() {
  for (Playing& p : playing) Recycle(p);
  playing.clear();
}

// May move the effect out of the entry, so callers must drop the entry afterwards. If the object
// is already gone, nothing returns to the pool.
void GameplayVfxDirector::Recycle(Playing& done) {
  if (!done.effect.object) return;
  StopAndClear(done.effect.systems);
  done.effect.object->SetActive(false);
  if (int32_t(done.pool->idle.size()) < maxCachedPerPrefab)
    done.pool->idle.push_back(std::move(done.effect));
  else
    GetWorld().Destroy(*done.effect.object);
}

}  // namespace Quillmere::Recovered

ENGINE_REGISTER_COMPONENT(Quillmere::Recovered::GameplayVfxDirector);
