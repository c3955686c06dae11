#pragma once
// The callback a caller hands to a rewarded-ad request: it runs once, on the main thread, when
// the network reports that the user earned the reward. Bound to a receiver, it runs only while
// that receiver is alive (an ad that pays after its screen has gone pays no one).

#include <functional>
#include <type_traits>
#include <utility>

#include "platform/engine/Object.h"

class RewardUserDelegate {
 public:
  RewardUserDelegate() = default;
  // Any callable without arguments, so a lambda passes as it is.
  template <class F, class = std::enable_if_t<std::is_invocable_v<F&> &&
                                              !std::is_same_v<std::decay_t<F>, RewardUserDelegate>>>
  RewardUserDelegate(F&& f) : call(std::forward<F>(f)) {}  // NOLINT(google-explicit-constructor)

  static RewardUserDelegate Bound(const engine::Object& receiver, std::function<void()> call) {
    RewardUserDelegate d(std::move(call));
    d.receiver.SetHandle(receiver.GetHandle());
    d.bound = true;
    return d;
  }

  explicit operator bool() const { return static_cast<bool>(call); }
  bool ReceiverAlive() const { return !bound || receiver.Get() != nullptr; }
  // Runs the call when there is one and its receiver lives; true when it ran.
  bool operator()() const {
    if (!call || !ReceiverAlive()) return false;
    call();
    return true;
  }

 private:
  std::function<void()> call;
  engine::Ref<engine::Object> receiver;
  bool bound = false;
};
