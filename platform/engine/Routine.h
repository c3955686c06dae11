#pragma once
// Timed routines: C++20 coroutines owned by a component.
//
//   engine::Routine Campfire::Flare() {
//     co_await engine::WaitSeconds{0.4f};       // scaled time: stands still while paused
//     co_await engine::WaitRealSeconds{1};      // real time: runs while paused
//     co_await engine::NextFrame{};
//     co_await engine::WaitUntil{[this] { return ready; }};
//     co_await OtherRoutine();                  // runs it now, continues when it ends
//   }
//
// Component::StartRoutine runs the routine synchronously to its first wait. A routine stops when
// stopped by handle, by StopAllRoutines, or when its owner's object is deactivated or destroyed;
// a stopped routine is never resumed and its frame is freed at the end of the frame.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class World;

struct WaitSeconds {
  float seconds;
};
struct WaitRealSeconds {
  float seconds;
};
struct NextFrame {};
struct WaitUntil {
  std::function<bool()> condition;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class WaitKind { None, Frame, ScaledUntil, RealUntil, Condition, Child };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::function<bool()> condition;
    Handle child;                     // the routine this one awaits
    std::coroutine_handle<> parent;   // who awaits this one
    bool done = false;
    uint64_t sinceFrame = 0;          // frame in which the current wait began

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept {
        h.promise().done = true;
        if (auto p = h.promise().parent) return p;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }  // nothing throws across a frame

    struct TimedAwaiter {
      promise_type* self;
      WaitKind kind;
      float seconds;
      bool await_ready() const noexcept { return false; }
      void await_suspend(Handle) noexcept;
      void await_resume() noexcept { self->wait = WaitKind::None; }
    };
    TimedAwaiter await_transform(WaitSeconds w) { return {this, WaitKind::ScaledUntil, w.seconds}; }
    TimedAwaiter await_transform(WaitRealSeconds w) { return {this, WaitKind::RealUntil, w.seconds}; }
    TimedAwaiter await_transform(NextFrame) { return {this, WaitKind::Frame, 0}; }

    struct ConditionAwaiter {
      promise_type* self;
      std::function<bool()> condition;
      bool await_ready() { return condition(); }
      void await_suspend(Handle) noexcept;
      void await_resume() noexcept {
        self->wait = WaitKind::None;
        self->condition = nullptr;
      }
    };
    ConditionAwaiter await_transform(WaitUntil w) { return {this, std::move(w.condition)}; }

    struct ChildAwaiter;
    ChildAwaiter await_transform(Routine child);

  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Destroy();
      handle = std::exchange(o.handle, {});
    }
    return *this;
  }
  ~Routine() { Destroy(); }

  bool Done() const { return !handle || handle.promise().done; }

  // Engine side: the innermost routine of an await chain, and whether its wait is over.
  Handle Leaf() const;
  static bool Ready(const promise_type& p, const World& world);
  void Resume() { if (handle && !handle.done()) handle.resume(); }

 private:
  explicit Routine(Handle h) : handle(h) {}
  void Destroy() {
    if (handle) handle.destroy();
    handle = {};
  }
  Handle handle;
};

// Awaiting another routine starts it at once; the awaiter owns it, so stopping the outer
// routine frees the inner one too.
struct Routine::promise_type::ChildAwaiter {
  promise_type* self;
  Routine child;
  bool await_ready() const noexcept { return !child.handle || child.handle.done(); }
  std::coroutine_handle<> await_suspend(Handle me) noexcept {
    self->wait = WaitKind::Child;
    self->child = child.handle;
    child.handle.promise().parent = me;
    return child.handle;
  }
  void await_resume() noexcept {
    self->wait = WaitKind::None;
    self->child = {};
  }
};

inline Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine child) {
  return ChildAwaiter{this, std::move(child)};
}

// Identifies one started routine; stale once it ends or is stopped.
struct RoutineHandle {
  uint64_t id = 0;
  bool IsNull() const { return id == 0; }
};

}  // namespace engine
