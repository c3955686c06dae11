#pragma once
// The tutorial's guided look on the player's first-person camera: for a while the view turns
// smoothly towards a target (a critically damped spring on the body's yaw and the head's pitch),
// on scaled time, so it neither turns nor runs out while the game is paused. Any look gesture of
// the player ends it at once. It joins the kit's look step through the LookGuide seam, which
// also resets invalid numbers of the look each frame before they are used.

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/fps/FirstPersonLook.h"
#include "platform/fps/LookGuide.h"

namespace Orvanta::Tutorial {

class GuidedCameraLook final : public engine::Component, public engine::LookGuide {
 public:
  template <class V>
  void Fields(V& v) {
    v("look", look);
    v("guidedLookTarget", guidedLookTarget);
    v("guidedLookEndTime", guidedLookEndTime);
    v("guidedLookSmoothTime", guidedLookSmoothTime);
    v("guidedLookMaxSpeed", guidedLookMaxSpeed);
    v("guidedYawVelocity", guidedYawVelocity);
    v("guidedPitchVelocity", guidedPitchVelocity);
  }
  template <class O>
  void Operations(O& o) {
    o("GuideLookAt",
      [this](engine::Transform* focus, float duration, float smoothTime, float maxSpeed) {
        GuideLookAt(focus, duration, smoothTime, maxSpeed);
      });
    o("StopGuidedLook", [this] { StopGuidedLook(); });
  }

  // Turns towards `focus` for `duration` seconds of scaled time; smoothTime about the time to
  // get there, maxSpeed in degrees per second.
  void GuideLookAt(engine::Transform* focus, float duration, float smoothTime, float maxSpeed);
  void StopGuidedLook();
  bool IsGuiding() const { return guidedLookTarget.Get() != nullptr; }
  engine::Transform* GuidedTarget() const { return guidedLookTarget.Get(); }
  float YawVelocity() const { return guidedYawVelocity; }
  float PitchVelocity() const { return guidedPitchVelocity; }

  // The look's guard and this component's own, callable on their own too.
  void RecoverFromInvalidRotation();
  static bool IsInvalid(float value) { return engine::FirstPersonLook::IsInvalid(value); }
  static bool IsInvalid(const engine::Quat& q) { return engine::FirstPersonLook::IsInvalid(q); }

  engine::Ref<engine::FirstPersonLook> look;  // empty: the one on this object

  // LookGuide
  void RecoverFromInvalid() override;
  void GuideLook(engine::FirstPersonLook& look, float deltaTime) override;

 private:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  engine::Ref<engine::Transform> guidedLookTarget;  // empty while no guided look runs
  float guidedLookEndTime = 0;                      // scaled seconds
  float guidedLookSmoothTime = 0.35f;
  float guidedLookMaxSpeed = 180;  // degrees per second
  float guidedYawVelocity = 0;     // degrees per second: the springs' state
  float guidedPitchVelocity = 0;
};

}  // namespace Orvanta::Tutorial
