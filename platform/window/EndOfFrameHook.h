#pragma once
// Runs a callback at the very end of every world frame, after every other system. A scripted
// run, whose frames something else steps, draws each of them through this.

#include <functional>

#include "platform/engine/System.h"

namespace engine::window {

class EndOfFrameHook final : public System {
 public:
  explicit EndOfFrameHook(World&) {}
  int Order() const override { return 1 << 20; }
  void EndFrame(World& world) override {
    if (callback) callback(world);
  }
  void Set(std::function<void(World&)> fn) { callback = std::move(fn); }

 private:
  std::function<void(World&)> callback;
};

}  // namespace engine::window
