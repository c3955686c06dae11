#pragma once
// A notification of an SDK: handlers are added on the main thread and stay for the run (as the
// real SDKs' static events do); the SDK raises it from whichever thread it reports on. Raising
// copies the handler list under the lock, so a handler may add another while it runs.

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace sdk {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  void Add(Handler handler) {
    std::lock_guard lock(mutex);
    handlers.push_back(std::move(handler));
  }
  void Raise(const Args&... args) const {
    std::vector<Handler> snapshot;
    {
      std::lock_guard lock(mutex);
      snapshot = handlers;
    }
    for (const Handler& h : snapshot) h(args...);
  }
  size_t HandlerCount() const {
    std::lock_guard lock(mutex);
    return handlers.size();
  }
  void Clear() {
    std::lock_guard lock(mutex);
    handlers.clear();
  }

 private:
  mutable std::mutex mutex;
  std::vector<Handler> handlers;
};

}  // namespace sdk
