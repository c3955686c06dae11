/*
 * Plays the tweens of one world from a pool of nodes. Update walks the root list and Advance turns
 * frame time into a position within a cycle; a plain tween then writes its value, while a sequence
 * passes its eased time to RunSequence, which places each child through GotoNested, and that
 * recurses for nested sequences. Callbacks can kill or create tweens in the middle of this, so
 * death is only a flag during a pass, and slots are freed in the sweep that ends Update.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/math/MathUtil.h"
#include "platform/tween/detail/Oscillation.h"
#include "platform/tween/detail/TweenNode.h"

namespace engine::tween {

using detail::kNoNode;
using detail::Property;
using detail::TweenNode;

namespace {

// Frame times are float sums (50 x 0.02f falls short of 1 s), so times closer than this count
// as equal: a step at 0.24 s runs on the frame that reaches 0.24 s, and only once.
constexpr double kEpsilon = 1e-5;
// A frame longer than this many cycles of a looping tween drops the rest (and their callbacks).
constexpr int kMaxCyclesPerUpdate = 100;

// Starts at 1, so the system 0 of a default TweenId names no world. A destroyed system's serial is
// not handed on, so old handles find nothing instead of a newer world.
uint32_t nextSerial = 1;

// Built on the first call, so a system can register itself whatever the order in which globals are
// initialised.
std::vector<TweenSystem*>& Registry() {
  static std::vector<TweenSystem*> systems;
  return systems;
}

// A parent needs a finite length, so an endless child counts as a single run.
int LoopsInSequence(const TweenNode& n) {
  return n.loops < 0 ? 1 : n.loops;
}
// All loops without the delay: a duration of 0.5 with 3 loops spans 1.5 s.
double Span(const TweenNode& n) {
  return n.duration * LoopsInSequence(n);
}

Transform* TransformOf(const TweenNode& n) {
  return static_cast<Transform*>(Object::Resolve(n.transform));
}

Vec3 Xyz(const Vec4& v) {
  return Vec3(v);
}

// Exact at both ends, so a finished tween leaves exactly its end value.
Vec4 Mix(const Vec4& from, const Vec4& to, float e) {
  if (e == 0) return from;
  if (e == 1) return to;
  // `e` is not clamped, so an ease that goes above 1 carries the value past `to`.
  return from + (to - from) * e;
}

}  // namespace

// Stops a pass once the tween it started from has died in a callback. Nodes are only freed at
// the end of an update, so checking the flag is always safe.
class TweenSystem::Guard {
 public:
  Guard(const TweenSystem& system, uint32_t root) : system(system), root(root) {}
  // The root is the outermost tween of the pass: the death of a mere child does not stop its
  // siblings.
  bool Alive() const { return !system.nodes[root]->dead; }

 private:
  const TweenSystem& system;
  uint32_t root;
};

TweenSystem::TweenSystem(World& w) : world(w), serial(nextSerial++) {
  Registry().push_back(this);
}

TweenSystem::~TweenSystem() {
  std::erase(Registry(), this);
}

TweenSystem* TweenSystem::Find(uint32_t s) {
  for (TweenSystem* system : Registry())
    if (system->serial == s) return system;
  return nullptr;
}

TweenNode* TweenSystem::Resolve(TweenId id) {
  if (id.IsNull()) return nullptr;
  TweenSystem* system = Find(id.system);
  if (!system || id.index >= system->nodes.size()) return nullptr;
  TweenNode& n = *system->nodes[id.index];
  // Dead nodes are still returned while their slot is in use, so callers test `dead` themselves.
  return n.inUse && n.generation == id.generation ? &n : nullptr;
}

TweenId TweenSystem::IdOf(uint32_t index) const {
  return TweenId{serial, index, nodes[index]->generation};
}

size_t TweenSystem::ActiveCount() const {
  size_t count = 0;
  for (uint32_t index : roots) {
    const TweenNode& n = *nodes[index];
    // Between sweeps, roots can still list dead tweens and ones that have since joined a sequence.
    if (n.inUse && !n.dead && n.parent == kNoNode) ++count;
  }
  return count;
}

// ---------------------------------------------------------------------------------------------
// Pool

uint32_t TweenSystem::Allocate() {
  uint32_t index;
  if (!freeSlots.empty()) {
    index = freeSlots.back();
    freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(nodes.size());
    // Each node has its own allocation, so the references held across callbacks survive when a
    // callback makes a tween and this vector grows.
    nodes.push_back(std::make_unique<TweenNode>());
  }
  TweenNode& n = *nodes[index];
  // Reset every setting but keep the slot's generation and its vectors' capacity.
  const uint32_t generation = n.generation;
  std::vector<detail::Step> steps = std::move(n.steps);
  steps.clear();
  n = TweenNode{};
  n.generation = generation;
  n.steps = std::move(steps);
  n.inUse = true;
  return index;
}

// Children go with their sequence. One killed earlier keeps its slot until then, because the
// sequence's step still names it by index.
void TweenSystem::Free(uint32_t index) {
  TweenNode& n = *nodes[index];
  if (!n.inUse) return;
  for (const detail::Step& step : n.steps)
    if (step.node != kNoNode) Free(step.node);
  n.inUse = false;
  // The new generation makes every handle to the old tween fail in Resolve. 0 is skipped on
  // wrap-around because it marks a null id.
  if (++n.generation == 0) n.generation = 1;
  // Let go of what callbacks and setters captured now, not when the slot is reused.
  n.onComplete = nullptr;
  n.onUpdate = nullptr;
  n.getter = nullptr;
  n.setter = nullptr;
  n.steps.clear();
  freeSlots.push_back(index);
}

// Flags the tween and everything below it, but not its parent, which plays on. Nothing is
// destroyed here, so a callback may kill the very tween that is running it.
void TweenSystem::MarkDead(uint32_t index) {
  TweenNode& n = *nodes[index];
  n.dead = true;
  for (const detail::Step& step : n.steps)
    if (step.node != kNoNode) MarkDead(step.node);
}

TweenId TweenSystem::Create(bool isSequence, float duration) {
  const uint32_t index = Allocate();
  TweenNode& n = Node(index);
  n.isSequence = isSequence;
  n.duration = std::max(0.0, double(duration));
  if (isSequence) n.ease = Ease::Linear;
  n.easeParameter = DefaultEaseParameter(n.ease);
  // Every tween begins as a root. AddStep only sets its parent, and the next sweep takes it off
  // this list.
  roots.push_back(index);
  return IdOf(index);
}

// ---------------------------------------------------------------------------------------------
// The frame

void TweenSystem::Update(World& w) {
  const TimeState& time = w.GetTime();
  // Tweens made during the pass are appended to roots and first move in the next frame.
  const size_t count = roots.size();
  for (size_t i = 0; i < count; ++i) {
    // Copied out, as a callback that makes a tween can reallocate roots.
    const uint32_t index = roots[i];
    TweenNode& n = Node(index);
    if (n.dead || n.parent != kNoNode) continue;
    if (!StillValid(n)) {
      MarkDead(index);
      continue;
    }
    Advance(index, n.ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime);
  }
  // Closes the gaps in place, including tweens added during the pass, and keeps creation order.
  // `kept` cannot overtake the entry being read.
  size_t kept = 0;
  for (const uint32_t index : roots) {
    TweenNode& n = Node(index);
    if (!n.inUse || n.parent != kNoNode) continue;  // freed with its sequence, or nested since
    if (n.dead) {
      Free(index);
      continue;
    }
    roots[kept++] = index;
  }
  roots.resize(kept);
}

bool TweenSystem::StillValid(const TweenNode& n) const {
  if (!n.link.IsNull()) {
    const auto* go = static_cast<const GameObject*>(Object::Resolve(n.link));
    // Both tests are needed: a handle may still resolve to an object that is already flagged as
    // destroyed.
    if (!go || go->IsDestroyed()) return false;
    // This ends the tween for good; activating the object again does not bring it back.
    if (n.linkBehaviour == LinkBehaviour::KillOnDisable && !go->ActiveInHierarchy()) return false;
  }
  if (!n.target.IsNull()) {
    if (!Object::Resolve(n.target)) return false;
    if (!n.targetObject.IsNull()) {
      const auto* go = static_cast<const GameObject*>(Object::Resolve(n.targetObject));
      if (!go || go->IsDestroyed()) return false;
    }
  }
  return true;
}

// Takes the start values, the first time the tween runs.
bool TweenSystem::Startup(TweenNode& n) {
  // Later calls fall through here, so every path that is about to move a tween can call this
  // first. Start values are read on the first run and not at creation, so a step in a sequence
  // begins where the steps before it left the object.
  if (n.started) return true;
  n.started = true;
  // A sequence has no value of its own; its children start one by one as they are reached.
  if (n.isSequence) return true;
  if (n.property == Property::Value) {
    if (!n.hasFrom && n.getter) n.from = n.getter();
    return true;
  }
  Transform* t = TransformOf(n);
  // The callers answer false by marking the tween dead.
  if (!t) return false;
  switch (n.property) {
    case Property::Value:
      break;
    case Property::LocalPosition:
    case Property::PunchPosition:
    case Property::ShakePosition:
      n.from = Vec4(t->LocalPosition(), 0);
      break;
    case Property::Position:
      n.from = Vec4(t->Position(), 0);
      break;
    case Property::LocalScale:
    case Property::PunchScale:
    case Property::ShakeScale:
      n.from = Vec4(t->LocalScale(), 0);
      break;
    case Property::PunchRotation:
    case Property::ShakeRotation:
      n.from = Vec4(t->LocalEulerAngles(), 0);
      break;
    case Property::LocalRotation:
      n.fromRotation = t->LocalRotation();
      break;
    case Property::Rotation:
      n.fromRotation = t->Rotation();
      break;
    case Property::LocalEulerZ: {
      // `to.z` holds the target angle until now; from here on, the end of the shorter way.
      const Vec3 euler = t->LocalEulerAngles();
      const float target = n.to.z;
      n.from = Vec4(euler, 0);
      // Copying x and y leaves nothing to mix on those axes. With z at 350 and a target of 10, the
      // difference is 20 and `to.z` becomes 370, so the turn goes 20 degrees forward and not 340
      // back.
      n.to = n.from;
      n.to.z = euler.z + math::DeltaAngle(euler.z, target);
      break;
    }
  }
  return true;
}

void TweenSystem::ApplyValue(TweenNode& n, double timelineTime) {
  // `timelineTime` lies within one cycle. A tween of no length goes straight to progress 1, which
  // also avoids dividing by zero.
  const double progress = n.duration > 0 ? timelineTime / n.duration : 1.0;
  const float e = Evaluate(n.ease, static_cast<float>(progress), n.easeParameter);
  if (n.property == Property::Value) {
    if (n.setter) n.setter(Mix(n.from, n.to, e));
    return;
  }
  Transform* t = TransformOf(n);
  if (!t) return;
  const Vec3 from = Xyz(n.from);
  const Vec3 mixed = Xyz(Mix(n.from, n.to, e));
  const int swings = detail::OscillationSwings(n.vibrato, static_cast<float>(n.duration));
  switch (n.property) {
    case Property::Value:
      break;
    case Property::LocalPosition:
      t->SetLocalPosition(mixed);
      break;
    case Property::Position:
      t->SetPosition(mixed);
      break;
    case Property::LocalScale:
      t->SetLocalScale(mixed);
      break;
    case Property::LocalRotation:
      // Unclamped, so an overshooting ease can turn past the target and come back.
      t->SetLocalRotation(math::SlerpUnclamped(n.fromRotation, n.toRotation, e));
      break;
    case Property::Rotation:
      t->SetRotation(math::SlerpUnclamped(n.fromRotation, n.toRotation, e));
      break;
    case Property::LocalEulerZ:
      t->SetLocalEulerAngles(mixed);
      break;
    case Property::PunchPosition:
      // For punches and shakes `to` is no end value: it feeds an offset that is added to the start
      // value. Each frame is computed from that fixed start, so errors do not build up.
      t->SetLocalPosition(from + detail::PunchOffset(Xyz(n.to), e, swings, n.shape));
      break;
    case Property::PunchScale:
      t->SetLocalScale(from + detail::PunchOffset(Xyz(n.to), e, swings, n.shape));
      break;
    case Property::PunchRotation:
      t->SetLocalEulerAngles(from + detail::PunchOffset(Xyz(n.to), e, swings, n.shape));
      break;
    case Property::ShakePosition:
      t->SetLocalPosition(from + detail::ShakeOffset(Xyz(n.to), e, swings, n.shape, n.seed));
      break;
    case Property::ShakeScale:
      t->SetLocalScale(from + detail::ShakeOffset(Xyz(n.to), e, swings, n.shape, n.seed));
      break;
    case Property::ShakeRotation:
      t->SetLocalEulerAngles(from + detail::ShakeOffset(Xyz(n.to), e, swings, n.shape, n.seed));
      break;
  }
}

// Moves a tween or sequence running on its own by dt seconds of its time.
void TweenSystem::Advance(uint32_t index, double dt) {
  TweenNode& n = Node(index);
  const Guard guard(*this, index);
  // Time left over from the delay goes into the first cycle: with a delay of 0.5 and 0.48 elapsed,
  // a frame of 0.04 reaches 0.52 and moves the tween by 0.02.
  if (n.delayElapsed < n.delay) {
    n.delayElapsed += dt;
    if (n.delayElapsed + kEpsilon < n.delay) return;
    dt = std::max(0.0, n.delayElapsed - n.delay);
    // Set exactly to the delay, so a wait that ended just short of it within kEpsilon is not
    // entered again.
    n.delayElapsed = n.delay;
  }
  if (!n.started && !Startup(n)) {
    MarkDead(index);
    return;
  }
  // One frame may cross several cycles. With a duration of 0.5, a cycle position of 0.4 and a
  // frame of 0.25, position is 0.65: the first round plays to 0.5 and the second to 0.15.
  double position = n.cyclePosition + dt;
  for (int cycles = 0;; ++cycles) {
    if (n.cyclePending) {
      n.cyclePending = false;
      // The rewind waits until the next cycle really moves; done at the end of the last one, it
      // would hide the end state. A Yoyo sequence needs none, as it plays its steps back.
      if (n.isSequence && n.loopType == LoopType::Restart) Rewind(index);
    }
    const bool backward = n.loopType == LoopType::Yoyo && n.completedLoops % 2 == 1;
    if (n.duration > kEpsilon && position + kEpsilon < n.duration) {
      if (!ApplyCycle(index, position, backward, guard)) return;
      n.cyclePosition = position;
      break;
    }
    // This cycle ends in this update.
    if (!ApplyCycle(index, n.duration, backward, guard)) return;
    const double leftover = std::max(0.0, position - n.duration);
    ++n.completedLoops;
    if (n.loops >= 0 && n.completedLoops >= n.loops) {
      // The last move is reported before OnComplete, and OnUpdate may still kill the tween, in
      // which case OnComplete does not run.
      if (n.onUpdate) {
        n.onUpdate();
        if (!guard.Alive()) return;
      }
      Finish(index);
      return;
    }
    n.cyclePosition = 0;
    n.cyclePending = true;
    position = leftover;
    // A frame that ends exactly on a cycle's end shows that end; the next cycle begins with
    // the next update. An endless cycle of no length runs once per update.
    if (n.duration > kEpsilon ? leftover <= kEpsilon : n.loops < 0) break;
    // Finite loops of no length also repeat within one update: 250 of them take three updates, of
    // 100, 100 and 50.
    if (cycles + 1 >= kMaxCyclesPerUpdate) break;
  }
  if (n.onUpdate) n.onUpdate();
}

bool TweenSystem::ApplyCycle(uint32_t index, double cycleTime, bool backward, const Guard& guard) {
  TweenNode& n = Node(index);
  // Backwards, 0.2 s into a cycle of 0.5 s is time 0.3.
  const double t = backward ? n.duration - cycleTime : cycleTime;
  if (!n.isSequence) {
    ApplyValue(n, t);
    return guard.Alive();
  }
  // The ease of a sequence bends its timeline. Where the curve turns back, the mapped time falls
  // below the last position and RunSequence plays the steps in reverse.
  double mapped = t;
  if (n.ease != Ease::Linear && n.duration > 0)
    mapped = n.duration * Evaluate(n.ease, static_cast<float>(t / n.duration), n.easeParameter);
  return RunSequence(index, mapped, true, guard);
}

// Brings every step of a sequence from its last timeline position to `to`: forwards in step
// order, backwards in reverse order, running the callbacks it passes when `callbacks`.
bool TweenSystem::RunSequence(uint32_t index, double to, bool callbacks, const Guard& guard) {
  TweenNode& s = Node(index);
  const double from = s.timeline;
  const bool fresh = s.fresh;
  // Stored before any step runs, so a callback that completes this sequence continues from the new
  // position and not from the old one.
  s.timeline = to;
  s.fresh = false;
  // Steps cannot be added once a sequence runs, so indices into steps stay valid.
  const size_t count = s.steps.size();
  if (fresh || to >= from) {
    for (size_t i = 0; i < count; ++i) {
      const detail::Step& step = s.steps[i];
      if (step.node == kNoNode) {
        // A pass covers marks after `from` up to and including `to`. A callback at 0.24 has its
        // mark at 0.23999: a pass from 0.22 to 0.239995 runs it, and the next one, starting there,
        // does not. `fresh` lets callbacks at time 0 run, whose mark lies before any position.
        const double mark = step.at - kEpsilon;
        if (callbacks && step.callback && (fresh || from < mark) && mark <= to) {
          step.callback();
          if (!guard.Alive()) return false;
        }
        continue;
      }
      const TweenNode& c = Node(step.node);
      if (c.dead) continue;
      // A child at 1 with a delay of 0.5, a duration of 0.5 and 2 loops runs from 1.5 to 2.5.
      const double start = step.at + c.delay;
      const double end = start + Span(c);
      if (start - kEpsilon > to) continue;             // not reached yet
      // A child that ended within this pass is not skipped, so a long frame still leaves its end
      // value and completes it.
      if (!fresh && end - kEpsilon <= from) continue;  // ended in an earlier pass
      const bool childFresh = fresh || from < start - kEpsilon;
      // At the end this is exactly the span, which GotoNested relies on to recognise completion.
      const double local = to + kEpsilon >= end ? Span(c) : std::max(0.0, to - start);
      if (!GotoNested(step.node, local, childFresh, true, callbacks, guard)) return false;
    }
  } else {
    // Where several steps move the same property, the earliest one writes last, so its value
    // stands.
    for (size_t i = count; i-- > 0;) {
      const detail::Step& step = s.steps[i];
      if (step.node == kNoNode) {
        const double mark = step.at - kEpsilon;
        // The mirror of the forward test: a callback passed on the way out is passed once on the
        // way back.
        if (callbacks && step.callback && to < mark && mark <= from) {
          step.callback();
          if (!guard.Alive()) return false;
        }
        continue;
      }
      const TweenNode& c = Node(step.node);
      // A child that never started has no start values and has changed nothing.
      if (c.dead || !c.started) continue;
      const double start = step.at + c.delay;
      const double end = start + Span(c);
      if (start - kEpsilon > from) continue;  // the pass lies wholly before it
      if (end + kEpsilon < to) continue;      // ... or wholly after it
      const double local = to <= start + kEpsilon ? 0.0 : std::min(Span(c), to - start);
      // `forward` is false, so a child brought back to its start does not report completion.
      if (!GotoNested(step.node, local, false, false, callbacks, guard)) return false;
    }
  }
  return guard.Alive();
}

// Puts a tween inside a sequence at `local` seconds into its own loops.
bool TweenSystem::GotoNested(uint32_t index, double local, bool fresh, bool forward, bool callbacks,
                             const Guard& guard) {
  TweenNode& c = Node(index);
  // Only this child dies; the sequence goes on unless its root is dead too.
  if (!StillValid(c) || !Startup(c)) {
    MarkDead(index);
    return guard.Alive();
  }
  const int loops = LoopsInSequence(c);
  const double span = Span(c);
  // Defaults to the end of the last cycle, which also serves a child of no length. Otherwise, with
  // a duration of 0.5 and 3 loops, 0.7 gives cycle 1 and u 0.2; under Yoyo that cycle runs
  // backwards, so t is 0.3.
  int cycle = loops - 1;
  double u = c.duration;
  if (c.duration > kEpsilon && local + kEpsilon < span) {
    cycle = std::clamp(static_cast<int>(local / c.duration), 0, loops - 1);
    u = local - cycle * c.duration;
  }
  const bool backward = c.loopType == LoopType::Yoyo && cycle % 2 == 1;
  const double t = backward ? c.duration - u : u;
  if (c.isSequence) {
    // On entering another cycle the child's timeline is put where that cycle begins: at its
    // duration when running backwards, at 0 otherwise.
    if (cycle != c.lastCycle) {
      if (backward) {
        c.timeline = c.duration;
        c.fresh = false;
      } else {
        // `lastCycle` is negative until a cycle has run, so the first one has nothing to rewind.
        if (c.lastCycle >= 0 && c.loopType == LoopType::Restart) Rewind(index);
        c.timeline = 0;
        c.fresh = true;
      }
      c.lastCycle = cycle;
    }
    if (fresh) c.fresh = true;
    double mapped = t;
    if (c.ease != Ease::Linear && c.duration > 0)
      mapped = c.duration * Evaluate(c.ease, static_cast<float>(t / c.duration), c.easeParameter);
    if (!RunSequence(index, mapped, callbacks, guard)) return false;
  } else {
    ApplyValue(c, t);
    if (!guard.Alive()) return false;
  }
  // Without `callbacks` the value is placed silently, as Complete wants for the steps on the way.
  if (c.dead || !callbacks) return guard.Alive();
  if (c.onUpdate) {
    c.onUpdate();
    if (!guard.Alive()) return false;
  }
  // The child is not marked dead, so the parent's next cycle can play it again and OnComplete can
  // run again with it.
  if (forward && local >= span && c.onComplete && !c.dead) {
    c.onComplete();
    if (!guard.Alive()) return false;
  }
  return guard.Alive();
}

// Puts every step that has run back at its start, latest first, so the earliest start value
// of each property wins. No callbacks run.
void TweenSystem::Rewind(uint32_t index) {
  TweenNode& s = Node(index);
  for (size_t i = s.steps.size(); i-- > 0;) {
    const uint32_t child = s.steps[i].node;
    if (child == kNoNode) continue;
    TweenNode& c = Node(child);
    // Unstarted children hold no start values to restore.
    if (c.dead || !c.started) continue;
    if (c.isSequence) {
      Rewind(child);
      // The next visit then counts as entering a new cycle.
      c.lastCycle = -1;
    } else {
      ApplyValue(c, 0);
    }
  }
  s.timeline = 0;
  // Lets callbacks at time 0 run again in the next cycle.
  s.fresh = true;
}

// The end of a tween running on its own: it dies, then its completion callback runs.
void TweenSystem::Finish(uint32_t index) {
  TweenNode& n = Node(index);
  // Marked first, so inside the callback the handle is already inactive and completing it again
  // does nothing.
  MarkDead(index);
  // Dead nodes are not freed before the end of the update, so the callback stays valid.
  if (n.onComplete) n.onComplete();
}

// ---------------------------------------------------------------------------------------------
// Control

void TweenSystem::Kill(TweenId id) {
  // Resolve searches all worlds, but the index is only valid in this system's pool, hence the
  // serial test.
  if (Resolve(id) && id.system == serial) MarkDead(id.index);
}

void TweenSystem::Complete(TweenId id) {
  TweenNode* n = Resolve(id);
  if (!n || n->dead || id.system != serial) return;
  if (n->parent == kNoNode)
    CompleteRoot(id.index);
  else
    CompleteNested(id.index);
}

void TweenSystem::CompleteRoot(uint32_t index) {
  TweenNode& n = Node(index);
  const Guard guard(*this, index);
  if (!StillValid(n)) {
    MarkDead(index);
    return;
  }
  // The rest of the delay is skipped, yet Startup still has to read the start values, since the
  // end may be the start value.
  n.delayElapsed = n.delay;
  if (!Startup(n)) {
    MarkDead(index);
    return;
  }
  const bool yoyo = n.loopType == LoopType::Yoyo;
  // Yoyo with 4 loops ends on a backward cycle, at 0; with 3 it ends at the duration. An endless
  // one ends by the direction of its current cycle.
  const bool endsAtStart =
      n.loops >= 0 ? yoyo && n.loops % 2 == 0 : yoyo && n.completedLoops % 2 == 1;
  const double end = endsAtStart ? 0.0 : n.duration;
  if (n.isSequence) {
    if (!RunSequence(index, end, false, guard)) return;
  } else {
    ApplyValue(n, end);
    if (!guard.Alive()) return;
  }
  Finish(index);
}

void TweenSystem::CompleteNested(uint32_t index) {
  TweenNode& c = Node(index);
  uint32_t root = index;
  while (Node(root).parent != kNoNode) root = Node(root).parent;
  // Guards the outermost sequence, since a value setter on the way may kill the whole tree.
  const Guard guard(*this, root);
  if (!StillValid(c) || !Startup(c)) {
    MarkDead(index);
    return;
  }
  const bool endsAtStart = c.loopType == LoopType::Yoyo && LoopsInSequence(c) % 2 == 0;
  const double end = endsAtStart ? 0.0 : c.duration;
  if (c.isSequence) {
    if (!RunSequence(index, end, false, guard)) return;
  } else {
    ApplyValue(c, end);
  }
  if (c.dead || !guard.Alive()) return;
  // From here on the parent skips this child, in its later cycles too. Its place in the timeline
  // stays, so the steps after it do not move up.
  MarkDead(index);
  if (c.onComplete) c.onComplete();
}

bool TweenSystem::MatchesTarget(const TweenNode& n, uint64_t handleId, bool isGameObject) const {
  // The search covers the whole pool, and a freed slot still holds its old target, so `inUse` has
  // to be tested.
  if (!n.inUse || n.dead) return false;
  if (!n.target.IsNull() && n.target.Id() == handleId) return true;
  return isGameObject && !n.targetObject.IsNull() && n.targetObject.Id() == handleId;
}

int TweenSystem::KillTarget(const Object& target) {
  const uint64_t id = target.InstanceId();
  const bool isGameObject = dynamic_cast<const GameObject*>(&target) != nullptr;
  int killed = 0;
  // Goes through the pool and not roots, so tweens inside sequences are found as well.
  for (uint32_t i = 0; i < nodes.size(); ++i) {
    if (!MatchesTarget(*nodes[i], id, isGameObject)) continue;
    MarkDead(i);
    ++killed;
  }
  return killed;
}

int TweenSystem::CompleteTarget(const Object& target) {
  const uint64_t id = target.InstanceId();
  const bool isGameObject = dynamic_cast<const GameObject*>(&target) != nullptr;
  // Completing runs callbacks, which may make or kill tweens: collect first. Nested in a
  // callback, this call uses a list of its own.
  std::vector<uint32_t> matches = std::move(scratch);
  matches.clear();
  for (uint32_t i = 0; i < nodes.size(); ++i)
    if (MatchesTarget(*nodes[i], id, isGameObject)) matches.push_back(i);
  int completed = 0;
  for (const uint32_t index : matches) {
    // Callbacks of an earlier match may have killed this one. Its slot cannot have been reused, as
    // freeing waits for Update's sweep.
    if (!MatchesTarget(Node(index), id, isGameObject)) continue;
    Complete(IdOf(index));
    ++completed;
  }
  scratch = std::move(matches);
  return completed;
}

// ---------------------------------------------------------------------------------------------
// Building sequences

void TweenSystem::AddStep(TweenId sequence, TweenId step, Placement placement, double at) {
  TweenNode* s = Resolve(sequence);
  TweenNode* c = Resolve(step);
  if (!s || !s->isSequence || s->dead || sequence.system != serial) return;
  if (s->started) {
    Log::Warning("A sequence that has started takes no more steps");
    return;
  }
  if (!c || c->dead || step.system != serial || c->started || c->parent != kNoNode) {
    Log::Warning("Only a tween that has not started and is in no sequence can join a sequence");
    return;
  }
  // Climbs from the sequence through its parents. Meeting the step there would close a loop, and
  // the recursive walks would never end.
  for (uint32_t a = sequence.index; a != kNoNode; a = Node(a).parent) {
    if (a == step.index) {
      Log::Warning("A sequence cannot contain itself");
      return;
    }
  }
  // With tweens of 0.5 and 0.8, Append then Join starts both at 0 and makes the duration 0.8,
  // where the next Append starts.
  const double start = placement == Placement::Append ? s->duration
                       : placement == Placement::Join ? s->lastStepStart
                                                      : std::max(0.0, at);
  s->lastStepStart = start;
  s->duration = std::max(s->duration, start + c->delay + Span(*c));
  c->parent = sequence.index;
  // Keeps steps sorted by start. upper_bound puts a new step behind those with the same start, so
  // they run in the order they were added.
  const auto where = std::upper_bound(s->steps.begin(), s->steps.end(), start,
                                      [](double t, const detail::Step& x) { return t < x.at; });
  s->steps.insert(where, detail::Step{start, step.index, nullptr});
}

void TweenSystem::AddCallback(TweenId sequence, bool append, double at,
                              std::function<void()> callback) {
  TweenNode* s = Resolve(sequence);
  if (!s || !s->isSequence || s->dead || sequence.system != serial) return;
  if (s->started) {
    Log::Warning("A sequence that has started takes no more steps");
    return;
  }
  const double start = append ? s->duration : std::max(0.0, at);
  s->lastStepStart = start;
  // A callback takes no time, but one inserted at 2 in a sequence of 1 s stretches it to 2 s.
  s->duration = std::max(s->duration, start);
  const auto where = std::upper_bound(s->steps.begin(), s->steps.end(), start,
                                      [](double t, const detail::Step& x) { return t < x.at; });
  // kNoNode is what marks the step as a callback.
  s->steps.insert(where, detail::Step{start, kNoNode, std::move(callback)});
}

void TweenSystem::AddInterval(TweenId sequence, double seconds) {
  TweenNode* s = Resolve(sequence);
  if (!s || !s->isSequence || s->dead || sequence.system != serial) return;
  if (s->started) {
    Log::Warning("A sequence that has started takes no more steps");
    return;
  }
  // An interval is only added length, with no step. At a duration of 1, an interval of 0.5 makes
  // it 1.5: Append then starts at 1.5, while Join starts with the interval, at 1.
  s->lastStepStart = s->duration;
  s->duration += std::max(0.0, seconds);
}

}  // namespace engine::tween
