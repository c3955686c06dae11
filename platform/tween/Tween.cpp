/*
 * Carries out the calls made on tween handles. Each setter looks the id up afresh, writes straight
 * into the tween's node and silently does nothing once the tween is gone or dead. Delay and loop
 * count, which decide how long a tween takes, go through a stricter lookup that also refuses a
 * tween already started or nested. Kill and Complete go to the owning system instead, as they
 * reach other nodes and may run callbacks.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/detail/TweenNode.h"

namespace engine::tween::detail {
namespace {

// Timing settings shape the timeline of a sequence the tween sits in, so they are fixed once
// it has started or joined one.
TweenNode* Unlocked(TweenId id, const char* setting) {
  TweenNode* n = TweenSystem::Resolve(id);
  if (!n || n->dead) return nullptr;
  // Joining adds the delay and all loops to the parent's duration once; nothing recomputes that
  // sum later.
  if (n->started || n->parent != kNoNode) {
    Log::Warning(std::string("The ") + setting +
                 " of a tween cannot change once it has started or joined a sequence");
    return nullptr;
  }
  return n;
}

TweenNode* Alive(TweenId id) {
  // A killed tween still resolves until its slot is freed, so the flag has to be tested as well.
  TweenNode* n = TweenSystem::Resolve(id);
  return n && !n->dead ? n : nullptr;
}

}  // namespace

bool IsActive(TweenId id) {
  return Alive(id) != nullptr;
}

float Duration(TweenId id) {
  const TweenNode* n = Alive(id);
  return n ? static_cast<float>(n->duration) : 0.0f;
}

void SetEase(TweenId id, Ease ease, float parameter) {
  if (TweenNode* n = Alive(id)) {
    n->ease = ease;
    n->easeParameter = parameter;
  }
}

void SetDelay(TweenId id, float seconds) {
  if (TweenNode* n = Unlocked(id, "delay")) n->delay = std::max(0.0f, seconds);
}

void SetLoops(TweenId id, int loops, LoopType type) {
  if (TweenNode* n = Unlocked(id, "loop count")) {
    // 0 counts as one run; negative counts are kept and mean endless.
    n->loops = loops == 0 ? 1 : loops;
    n->loopType = type;
  }
}

void SetIgnoreTimeScale(TweenId id, bool ignore) {
  if (TweenNode* n = Alive(id)) n->ignoreTimeScale = ignore;
}

void SetLink(TweenId id, const GameObject& object, LinkBehaviour behaviour) {
  if (TweenNode* n = Alive(id)) {
    n->link = object.GetHandle();
    n->linkBehaviour = behaviour;
  }
}

void SetTarget(TweenId id, const Object& target) {
  TweenNode* n = Alive(id);
  if (!n) return;
  n->target = target.GetHandle();
  // Cleared first, so a new target without a GameObject does not keep the previous target's owner.
  // The owner lets a GameObject find tweens that target its components or transform.
  n->targetObject = {};
  if (const auto* go = dynamic_cast<const GameObject*>(&target))
    n->targetObject = go->GetHandle();
  else if (const auto* c = dynamic_cast<const Component*>(&target))
    n->targetObject = c->GetGameObject().GetHandle();
  else if (const auto* t = dynamic_cast<const Transform*>(&target))
    n->targetObject = t->GetGameObject().GetHandle();
}

void SetOnComplete(TweenId id, std::function<void()> callback) {
  if (TweenNode* n = Alive(id)) n->onComplete = std::move(callback);
}

void SetOnUpdate(TweenId id, std::function<void()> callback) {
  if (TweenNode* n = Alive(id)) n->onUpdate = std::move(callback);
}

void Kill(TweenId id) {
  if (TweenSystem* system = TweenSystem::Find(id.system)) system->Kill(id);
}

void Complete(TweenId id) {
  if (TweenSystem* system = TweenSystem::Find(id.system)) system->Complete(id);
}

}  // namespace engine::tween::detail
