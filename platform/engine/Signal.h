#pragma once
// Multicast callbacks with scoped connections.
//
// Raising is safe while handlers connect or disconnect: a handler added during a raise is not
// called by that raise, one removed during it is not called after its removal.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

namespace detail {
struct SignalCore {
  virtual ~SignalCore() = default;
  virtual void Disconnect(uint64_t id) = 0;
};
}  // namespace detail

// Disconnects on destruction. Outliving the signal is fine: the signal's core is weakly held.
class Connection {
 public:
  Connection() = default;
  Connection(std::weak_ptr<detail::SignalCore> core, uint64_t id) : core(std::move(core)), id(id) {}
  Connection(Connection&& o) noexcept : core(std::move(o.core)), id(std::exchange(o.id, 0)) {}
  Connection& operator=(Connection&& o) noexcept {
    if (this != &o) {
      Disconnect();
      core = std::move(o.core);
      id = std::exchange(o.id, 0);
    }
    return *this;
  }
  ~Connection() { Disconnect(); }

  void Disconnect() {
    if (id == 0) return;
    if (auto c = core.lock()) c->Disconnect(id);
    id = 0;
    core.reset();
  }
  bool Connected() const { return id != 0 && !core.expired(); }

 private:
  std::weak_ptr<detail::SignalCore> core;
  uint64_t id = 0;
};

template <class... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  Signal() : core(std::make_shared<Core>()) {}
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  [[nodiscard]] Connection Connect(Handler handler) {
    uint64_t id = core->Add(std::move(handler));
    return Connection(core, id);
  }
  // Connection that lives as long as the signal (for handlers that never unsubscribe).
  void ConnectForever(Handler handler) { core->Add(std::move(handler)); }

  void Raise(Args... args) const {
    // Hold the core: a handler may destroy the signal's owner mid-raise.
    std::shared_ptr<Core> keep = core;
    ++keep->raising;
    const size_t count = keep->slots.size();  // handlers added now wait for the next raise
    for (size_t i = 0; i < count; ++i) {
      if (keep->slots[i].id == 0) continue;
      // A deque keeps element addresses while handlers connect inside the call.
      keep->slots[i].handler(args...);
    }
    if (--keep->raising == 0) keep->Compact();
  }
  void operator()(Args... args) const { Raise(args...); }

  bool HasHandlers() const {
    for (const auto& s : core->slots)
      if (s.id != 0) return true;
    return false;
  }
  size_t HandlerCount() const {
    size_t n = 0;
    for (const auto& s : core->slots) n += s.id != 0;
    return n;
  }
  void DisconnectAll() {
    for (auto& s : core->slots) s.id = 0;
    if (core->raising == 0) core->Compact();
  }

 private:
  struct Slot {
    uint64_t id;
    Handler handler;
  };
  struct Core final : detail::SignalCore {
    std::deque<Slot> slots;
    uint64_t nextId = 1;
    int raising = 0;
    uint64_t Add(Handler h) {
      slots.push_back(Slot{nextId, std::move(h)});
      return nextId++;
    }
    void Disconnect(uint64_t id) override {
      for (auto& s : slots)
        if (s.id == id) s.id = 0;
      if (raising == 0) Compact();
    }
    void Compact() {
      std::erase_if(slots, [](const Slot& s) { return s.id == 0; });
    }
  };
  std::shared_ptr<Core> core;
};

}  // namespace engine
