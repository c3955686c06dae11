#include "platform/sdk/MainThreadDispatcher.h"

#include <cassert>
#include <mutex>
#include <thread>
#include <vector>

namespace sdk {
namespace {

struct DispatcherState {
  std::mutex mutex;
  std::vector<std::function<void()>> pending;
  std::vector<std::function<void()>> batch;  // reused by Drain: a quiet frame allocates nothing
};

DispatcherState& State() {
  static DispatcherState* const state = new DispatcherState;  // never destroyed: posted until exit
  return *state;
}

// Static initialisation runs on the thread that starts the process.
const std::thread::id mainThread = std::this_thread::get_id();

}  // namespace

void MainThreadDispatcher::Post(std::function<void()> call) {
  DispatcherState& s = State();
  std::lock_guard lock(s.mutex);
  s.pending.push_back(std::move(call));
}

size_t MainThreadDispatcher::Drain() {
  assert(IsMainThread());
  DispatcherState& s = State();
  // Only what was posted before the drain began: a callback posted meanwhile (a worker answering
  // a call made by one of these) waits for the next frame, so the frame it lands in never
  // depends on how fast the worker was.
  {
    std::lock_guard lock(s.mutex);
    if (s.pending.empty()) return 0;
    assert(s.batch.empty());  // a callback must not drain again
    s.batch.swap(s.pending);
  }
  for (auto& call : s.batch) call();
  const size_t ran = s.batch.size();
  s.batch.clear();
  return ran;
}

size_t MainThreadDispatcher::PendingCount() {
  DispatcherState& s = State();
  std::lock_guard lock(s.mutex);
  return s.pending.size();
}

bool MainThreadDispatcher::IsMainThread() {
  return std::this_thread::get_id() == mainThread;
}

void MainThreadDispatcher::Reset() {
  DispatcherState& s = State();
  std::vector<std::function<void()>> dropped;
  {
    std::lock_guard lock(s.mutex);
    dropped.swap(s.pending);
  }
}

}  // namespace sdk
