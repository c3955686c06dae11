#include "platform/sdk/CallbackScheduler.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sdk {

struct CallbackScheduler::State {
  struct Entry {
    double due;
    uint64_t sequence;  // ties keep the order of scheduling
    std::function<void()> callback;
  };

  mutable std::mutex mutex;
  std::condition_variable wake;  // the worker waits here
  std::condition_variable idle;  // Advance and ReleaseHeld wait here
  std::vector<Entry> queue;
  std::vector<std::function<void()>> held;
  Delivery delivery = Delivery::Worker;
  double now = 0;
  uint64_t nextSequence = 0;
  bool running = false;  // the worker is inside a callback
  bool stopping = false;
  std::thread worker;

  bool HasDue() const {
    return std::any_of(queue.begin(), queue.end(), [&](const Entry& e) { return e.due <= now; });
  }

  void StartWorker() {
    if (!worker.joinable()) worker = std::thread([this] { Loop(); });
  }

  void Loop() {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return stopping || HasDue(); });
      // Tested before any entry is taken, so callbacks still queued at shutdown are not run, even
      // if due.
      if (stopping) return;
      // Among due entries the first scheduled wins, whatever the due times: with A due at 0.5
      // scheduled before B due at 0.1, Advance(1) from 0 runs A first. The wait above guarantees a
      // due entry, so the comparison by due time never decides what runs.
      auto next = std::min_element(queue.begin(), queue.end(), [&](const Entry& a, const Entry& b) {
        const bool aDue = a.due <= now, bDue = b.due <= now;
        if (aDue != bDue) return aDue;
        return aDue ? a.sequence < b.sequence : a.due < b.due;
      });
      std::function<void()> callback = std::move(next->callback);
      queue.erase(next);
      // The entry has already left the queue, so without this flag a waiter would find nothing due
      // and return while the callback still runs.
      running = true;
      lock.unlock();
      callback();
      callback = nullptr;  // its captures go before the worker reports idle
      lock.lock();
      running = false;
      idle.notify_all();
    }
  }

  // The caller holds the lock. A callback that queues another with latency 0 prolongs the wait.
  // Waiting here from a callback on the worker would never end, as running stays true until that
  // callback returns.
  void WaitIdle(std::unique_lock<std::mutex>& lock) {
    idle.wait(lock, [&] { return !running && !HasDue(); });
  }
};

CallbackScheduler& CallbackScheduler::Instance() {
  // Never destroyed: callbacks still queued at exit hold objects whose destructors reach the
  // other stand-in singletons, which must all outlive every other static.
  static CallbackScheduler* const scheduler = new CallbackScheduler;
  return *scheduler;
}

CallbackScheduler::CallbackScheduler() : state(new State) {}

CallbackScheduler::~CallbackScheduler() {
  {
    std::lock_guard lock(state->mutex);
    // Set under the mutex so the worker cannot miss it between testing its condition and going to
    // sleep.
    state->stopping = true;
  }
  state->wake.notify_all();
  if (state->worker.joinable()) state->worker.join();
  delete state;
}

void CallbackScheduler::SetDelivery(Delivery delivery) {
  std::lock_guard lock(state->mutex);
  state->delivery = delivery;
}

Delivery CallbackScheduler::GetDelivery() const {
  std::lock_guard lock(state->mutex);
  return state->delivery;
}

void CallbackScheduler::Schedule(double latencySeconds, std::function<void()> callback) {
  if (latencySeconds < 0 || !callback) return;
  std::unique_lock lock(state->mutex);
  switch (state->delivery) {
    case Delivery::Inline:
      // Released first because the callback may call Schedule again, and the mutex is not
      // recursive.
      lock.unlock();
      callback();
      return;
    case Delivery::Held:
      state->held.push_back(std::move(callback));
      return;
    case Delivery::Worker:
      state->queue.push_back(
          {state->now + latencySeconds, state->nextSequence++, std::move(callback)});
      state->StartWorker();
      // Due already only when the latency is 0; otherwise the next Advance wakes the worker.
      state->wake.notify_all();
      return;
  }
}

void CallbackScheduler::Advance(double seconds) {
  std::unique_lock lock(state->mutex);
  if (seconds > 0) state->now += seconds;
  if (!state->HasDue() && !state->running) return;
  state->wake.notify_all();
  state->WaitIdle(lock);
}

size_t CallbackScheduler::ReleaseHeld() {
  std::unique_lock lock(state->mutex);
  std::vector<std::function<void()>> released;
  released.swap(state->held);
  // The original latency was not kept, so each one is due at once; fresh sequence numbers preserve
  // their order.
  for (auto& callback : released)
    state->queue.push_back({state->now, state->nextSequence++, std::move(callback)});
  if (released.empty()) return 0;
  state->StartWorker();
  state->wake.notify_all();
  state->WaitIdle(lock);
  return released.size();
}

size_t CallbackScheduler::HeldCount() const {
  std::lock_guard lock(state->mutex);
  return state->held.size();
}

size_t CallbackScheduler::PendingCount() const {
  std::lock_guard lock(state->mutex);
  return state->queue.size();
}

double CallbackScheduler::Now() const {
  std::lock_guard lock(state->mutex);
  return state->now;
}

void CallbackScheduler::Reset() {
  std::vector<State::Entry> droppedQueue;
  std::vector<std::function<void()>> droppedHeld;
  {
    std::unique_lock lock(state->mutex);
    state->idle.wait(lock, [&] { return !state->running; });
    droppedQueue.swap(state->queue);
    droppedHeld.swap(state->held);
    state->now = 0;
    state->delivery = Delivery::Worker;
  }
  // The dropped callbacks' captures are released here, outside the lock.
}

}  // namespace sdk
