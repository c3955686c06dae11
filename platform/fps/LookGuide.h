#pragma once
// A hook into the camera-look step of the first-person kit, for a component that turns the view
// by itself for a while (a guided look towards a target). Register it with
// FirstPersonLook::SetGuide; the look calls it every frame in which it runs (control allowed,
// scaled time moving):
//
//   1. RecoverFromInvalid(): after the look has reset its own invalid state, reset yours;
//   2. the player's own look turns the body and the pitch (RawLookInput() shows what the player
//      did this frame: "any look gesture ends the guided turn" is a test on it);
//   3. GuideLook(look, dt): turn the body (SetBodyYaw) and the pitch (SetPitch) as you like;
//   4. the head takes the pitch.
//
// A guide that is a component is dropped by the look when it is destroyed; any guide must call
// SetGuide(nullptr) before it goes away otherwise.

namespace engine {

class FirstPersonLook;

class LookGuide {
 public:
  virtual void RecoverFromInvalid() {}
  virtual void GuideLook(FirstPersonLook& look, float deltaTime) = 0;

 protected:
  ~LookGuide() = default;
};

}  // namespace engine
