/*
 * Records what a suspended routine waits for and tells when that wait is over. The awaiters write
 * the wait into the routine's promise, and Ready later compares it with the world's clock.
 */
#include "platform/engine/Routine.h"

#include "platform/engine/World.h"

namespace engine {

void Routine::promise_type::TimedAwaiter::await_suspend(Handle) noexcept {
  const TimeState& t = World::Current()->GetTime();
  self->wait = kind;
  self->sinceFrame = t.frameCount;
  // An absolute deadline: 0.5 seconds begun at time 10 is over in the first later frame whose time
  // is at least 10.5.
  if (kind == WaitKind::ScaledUntil) self->until = t.time + seconds;
  else if (kind == WaitKind::RealUntil) self->until = t.unscaledTime + seconds;
}

void Routine::promise_type::ConditionAwaiter::await_suspend(Handle) noexcept {
  self->wait = WaitKind::Condition;
  self->sinceFrame = World::Current()->GetTime().frameCount;
  self->condition = std::move(condition);
}

Routine::Handle Routine::Leaf() const {
  Handle h = handle;
  while (h && h.promise().wait == WaitKind::Child && h.promise().child) h = h.promise().child;
  return h;
}

bool Routine::Ready(const promise_type& p, const World& world) {
  const TimeState& t = world.GetTime();
  // Nothing resumes in the frame it suspended in: a wait always spans at least one frame.
  if (t.frameCount <= p.sinceFrame) return false;
  switch (p.wait) {
    case WaitKind::None: return false;
    case WaitKind::Frame: return true;
    case WaitKind::ScaledUntil: return t.time >= p.until;
    case WaitKind::RealUntil: return t.unscaledTime >= p.until;
    case WaitKind::Condition: return p.condition && p.condition();
    // The child's final suspend resumes its parent directly, so a parent waiting on a child is
    // never ready by itself.
    case WaitKind::Child: return false;
  }
  return false;
}

}  // namespace engine
