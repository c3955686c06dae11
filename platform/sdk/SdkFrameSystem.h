#pragma once
// Ties the SDKs to a world's frame loop: early in every frame it moves the stand-ins' clock on
// by the real frame time (running every callback then due on the worker) and then runs, on the
// main thread and in order, every SDK callback posted to the dispatcher.

#include "platform/engine/System.h"

namespace sdk {

class SdkFrameSystem final : public engine::System {
 public:
  explicit SdkFrameSystem(engine::World&) {}
  int Order() const override { return -1000; }  // before input: handlers see this frame's state
  void EarlyUpdate(engine::World& world) override;
};

}  // namespace sdk
