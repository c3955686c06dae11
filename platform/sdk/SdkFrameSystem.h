#pragma once
// Ties the SDKs to a world's frame loop: early in every frame it moves the stand-ins' clock on
// by the real frame time (running every callback then due on the worker) and then runs, on the
// main thread and in order, every SDK callback posted to the dispatcher.
//
// While a stand-in's full-screen ad is up the game stands still, as a phone's game does behind
// an ad: the time scale is held at 0 and given back, as it was, when the ad goes away.

#include <cstdint>

#include "platform/engine/System.h"

namespace sdk {

class SdkFrameSystem final : public engine::System {
 public:
  explicit SdkFrameSystem(engine::World&) {}
  int Order() const override { return -1000; }  // before input: handlers see this frame's state
  void EarlyUpdate(engine::World& world) override;

  bool HoldingTime() const { return holding; }

 private:
  void FollowFullScreen(engine::World& world);

  uint64_t seenScreenVersion = 0;
  bool holding = false;
  float heldScale = 1;  // the time scale when the ad came up
};

}  // namespace sdk
