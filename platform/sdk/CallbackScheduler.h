#pragma once
// When and on which thread the stand-ins deliver their callbacks. Stand-ins keep their own
// clock (SDK time), which the frame loop advances with the real frame time; a callback is due
// once its latency has passed on that clock.
//  - Worker (the default): due callbacks run on the stand-ins' worker thread. Advance() returns
//    only when every callback due by then has run, so a headless run stays repeatable although
//    the callbacks really arrive on another thread.
//  - Inline: a callback runs at once, inside the call that scheduled it.
//  - Held: callbacks wait, whatever their latency, until ReleaseHeld() hands them to the worker.
// A negative latency means never: the callback is dropped (a fetch that never completes).

#include <cstddef>
#include <functional>

namespace sdk {

enum class Delivery { Worker, Inline, Held };

class CallbackScheduler {
 public:
  static CallbackScheduler& Instance();  // lives until the process ends
  ~CallbackScheduler();

  void SetDelivery(Delivery delivery);
  Delivery GetDelivery() const;

  void Schedule(double latencySeconds, std::function<void()> callback);
  // SDK time moves on by `seconds`; blocks until every callback then due has run.
  void Advance(double seconds);
  // Held callbacks go to the worker in the order scheduled; blocks until they have run.
  size_t ReleaseHeld();
  size_t HeldCount() const;
  size_t PendingCount() const;  // scheduled on the worker, not yet run
  double Now() const;

  // Drops everything waiting (after a running callback ends), SDK time back to 0, Worker mode.
  void Reset();

 private:
  CallbackScheduler();
  struct State;
  State* state;  // owned; freed in the destructor after the worker has stopped
};

}  // namespace sdk
