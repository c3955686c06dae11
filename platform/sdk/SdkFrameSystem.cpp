/*
 * Runs three steps per frame whose order matters: clock, full-screen check, then callbacks, so
 * handlers already find time held or released.
 */
#include "platform/sdk/SdkFrameSystem.h"

#include "platform/engine/World.h"
#include "platform/sdk/CallbackScheduler.h"
#include "platform/sdk/MainThreadDispatcher.h"
#include "platform/sdk/StandInScreen.h"

namespace sdk {

void SdkFrameSystem::EarlyUpdate(engine::World& world) {
  // Unscaled time keeps ad countdowns running while the time scale is held at 0.
  CallbackScheduler::Instance().Advance(world.GetTime().unscaledDeltaTime);
  FollowFullScreen(world);
  MainThreadDispatcher::Drain();
}

void SdkFrameSystem::FollowFullScreen(engine::World& world) {
  const StandInScreen& screen = StandInScreen::Instance();
  const uint64_t version = screen.Version();
  if (version == seenScreenVersion) return;  // nothing on screen changed: no copies made
  seenScreenVersion = version;
  const bool up = screen.FullScreen().has_value();
  // A banner change, or one ad replacing another, must not save the scale again: it would store 0.
  if (up == holding) return;
  engine::TimeState& time = world.GetTime();
  if (up) {
    heldScale = time.timeScale;
    time.timeScale = 0;
  } else if (time.timeScale == 0) {  // a scale set meanwhile by the game stands
    time.timeScale = heldScale;
  }
  holding = up;
}

}  // namespace sdk
