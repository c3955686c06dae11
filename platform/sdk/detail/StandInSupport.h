#pragma once
// What the stand-ins share: their behaviour (a copy of the scenario part they read), fill draws,
// and delivery of a journaled callback through the scheduler.

#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <string_view>

#include "platform/sdk/CallbackScheduler.h"
#include "platform/sdk/Journal.h"

namespace sdk::detail {

// Runs `raise` after `latency` on the scheduler's thread, journaling the callback as it arrives.
inline void Deliver(double latency, std::string_view sdkName, std::string name, std::string args,
                    std::function<void()> raise) {
  CallbackScheduler::Instance().Schedule(
      latency, [sdkName = std::string(sdkName), name = std::move(name), args = std::move(args),
                raise = std::move(raise)] {
        Journal::Callback(sdkName, name, args);
        raise();
      });
}

// A fill draw: chance 1 always fills, 0 never, anything between draws from the seeded stream.
class FillDraw {
 public:
  void Seed(uint32_t seed) {
    std::lock_guard lock(mutex);
    rng.seed(seed);
  }
  bool Fills(double chance) {
    if (chance >= 1) return true;
    if (chance <= 0) return false;
    std::lock_guard lock(mutex);
    return std::uniform_real_distribution<double>(0, 1)(rng) < chance;
  }

 private:
  std::mutex mutex;
  std::mt19937 rng{1};
};

inline std::string Quote(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

}  // namespace sdk::detail
