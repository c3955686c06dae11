#include "platform/sdk/SdkFrameSystem.h"

#include "platform/engine/World.h"
#include "platform/sdk/CallbackScheduler.h"
#include "platform/sdk/MainThreadDispatcher.h"

namespace sdk {

void SdkFrameSystem::EarlyUpdate(engine::World& world) {
  CallbackScheduler::Instance().Advance(world.GetTime().unscaledDeltaTime);
  MainThreadDispatcher::Drain();
}

}  // namespace sdk
