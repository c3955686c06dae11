#pragma once
// Carries SDK callbacks from whichever thread they arrive on to the frame loop: Post from any
// thread, and the frame loop runs everything posted, in the order posted (SdkFrameSystem drains
// it early in every frame). The main thread is the one that started the process.

#include <cstddef>
#include <functional>

namespace sdk {

class MainThreadDispatcher {
 public:
  static void Post(std::function<void()> call);  // any thread
  // Main thread only: runs what was posted before the drain began; returns how many ran.
  static size_t Drain();
  static size_t PendingCount();
  static bool IsMainThread();
  static void Reset();  // drops what is pending
};

}  // namespace sdk
