/*
 * Forwards each building call to the TweenSystem that owns the sequence. A Sequence holds just an
 * id, so the system is looked up again on every call; when none is found the call does nothing,
 * and chaining still works because *this is returned either way.
 */
#include "platform/tween/Sequence.h"

#include "platform/tween/TweenSystem.h"

namespace engine::tween {
namespace {

TweenSystem* SystemOf(TweenId id) {
  return TweenSystem::Find(id.system);
}

}  // namespace

Sequence& Sequence::Append(Tween step) {
  if (TweenSystem* s = SystemOf(id)) s->AddStep(id, step.Id(), TweenSystem::Placement::Append, 0);
  return *this;
}

Sequence& Sequence::Join(Tween step) {
  if (TweenSystem* s = SystemOf(id)) s->AddStep(id, step.Id(), TweenSystem::Placement::Join, 0);
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween step) {
  if (TweenSystem* s = SystemOf(id))
    s->AddStep(id, step.Id(), TweenSystem::Placement::Insert, atSeconds);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (TweenSystem* s = SystemOf(id)) s->AddInterval(id, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  // The flag separates the two callback forms: true appends, with 0 as a filler time, while
  // InsertCallback passes false and a real time.
  if (TweenSystem* s = SystemOf(id)) s->AddCallback(id, true, 0, std::move(callback));
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  if (TweenSystem* s = SystemOf(id)) s->AddCallback(id, false, atSeconds, std::move(callback));
  return *this;
}

}  // namespace engine::tween
