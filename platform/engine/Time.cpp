/*
 * Forwards each call to the TimeState of whichever World is current at that moment; nothing is
 * cached here, so a live World must exist before the first call.
 */
#include "platform/engine/Time.h"

#include <cassert>

#include "platform/engine/World.h"

namespace engine {
namespace {
TimeState& State() {
  World* world = World::Current();
  assert(world && "engine::Time needs a live World");
  return world->GetTime();
}
}  // namespace

float Time::Delta() { return State().deltaTime; }
float Time::UnscaledDelta() { return State().unscaledDeltaTime; }
float Time::Scale() { return State().timeScale; }
// NaN fails the comparison as well, so it is stored as 0.
void Time::SetScale(float scale) { State().timeScale = scale > 0 ? scale : 0; }
// Narrowing costs precision as time grows: at 131072 seconds neighbouring floats are 1/64 s apart,
// while NowPrecise keeps the double.
float Time::Now() { return float(State().time); }
float Time::RealNow() { return float(State().unscaledTime); }
double Time::NowPrecise() { return State().time; }
double Time::RealNowPrecise() { return State().unscaledTime; }
float Time::FixedDelta() { return State().fixedDeltaTime; }
uint64_t Time::FrameCount() { return State().frameCount; }

}  // namespace engine
