#pragma once
// A timeline of tweens, waits and callbacks, built before it first runs:
//
//   tween::Sequence s = tween::NewSequence();        // in World::Current()
//   s.Append(tween::Scale(card, 1.1f, 0.2f))         // 0.0 .. 0.2
//    .Join(tween::FromTo(setAlpha, 0, 1, 0.1f))      // with it: 0.0 .. 0.1
//    .AppendInterval(0.5f)                           // 0.2 .. 0.7
//    .AppendCallback([&] { shown = true; })          // at 0.7
//    .Insert(0.1f, tween::LocalRotateZ(card, 0, 0.3f))
//    .SetLoops(-1).SetIgnoreTimeScale().SetLink(panel);
//
// A tween added to a sequence stops running on its own: the sequence drives it on the
// sequence's time, starting it (taking its start value) when the timeline first reaches it. Its
// delay and loops are fixed from then on (an endless one runs once); killing or completing it,
// by handle or by target, takes it out of the sequence, whose timing stays as it was. Steps at
// the same time run in the order they were added; a callback runs when the timeline reaches its
// time, after the steps that end there. A Restart loop puts every step back to its start before
// the next cycle, whose steps at time 0 run again; a frame that ends exactly at the end of a
// cycle shows that end, and the next cycle begins with the next update.

#include <functional>

#include "platform/tween/Tween.h"

namespace engine::tween {

class Sequence : public TweenControls<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(TweenId i) : TweenControls(i) {}
  operator Tween() const { return Tween(id); }  // to store it, or to nest it in another

  // All of these are ignored (with a warning) once the sequence has started, and for a tween
  // that has already started or belongs to another sequence.
  Sequence& Append(Tween step);  // after everything added so far
  Sequence& Join(Tween step);    // at the start time of the step added last
  Sequence& Insert(float atSeconds, Tween step);
  Sequence& AppendInterval(float seconds);  // a wait at the end
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atSeconds, std::function<void()> callback);
};

}  // namespace engine::tween
