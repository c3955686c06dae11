#pragma once
// The camera-look component of the first-person kit, on the player object: the look input
// (FirstPersonInput::LookInput, pixels) turns the body about the world vertical (yaw) and pitches
// the head, a child of the body (normally the camera), whose local rotation is (-pitch, its own
// yaw, 0) in Euler degrees. Pitch is in degrees, positive up, kept between minPitch and maxPitch.
//
// The raw input is eased into a smoothed copy (lookSmoothTime; 0 = none), which turns the view
// by `sensitivity` degrees per pixel. The step runs only while the controller allows control and
// scaled time moves; before anything else it resets invalid numbers (not finite) in its own
// state and rotations. A LookGuide registered with SetGuide joins the step (see LookGuide.h).

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"

namespace engine {

class FirstPersonController;
class FirstPersonInput;
class LookGuide;

class FirstPersonLook final : public Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("head", head);
    v("controller", controller);
    v("input", input);
    v("sensitivity", sensitivity);
    v("minPitch", minPitch);
    v("maxPitch", maxPitch);
    v("lookSmoothTime", lookSmoothTime);
    v("pitch", pitch);
  }

  Transform* Head() const { return head.Get(); }
  Transform& Body() const { return GetTransform(); }
  float BodyYaw() const;                 // degrees, 0..360
  void SetBodyYaw(float degrees);        // exactly that turn about the world vertical
  float Pitch() const { return pitch; }
  void SetPitch(float degrees);          // clamped to the limits; ignored when not finite
  float MinPitch() const { return std::min(minPitch, maxPitch); }
  float MaxPitch() const { return std::max(minPitch, maxPitch); }

  Vec2 RawLookInput() const { return rawLook; }  // this frame's, as read
  Vec2 SmoothedLookInput() const { return smoothedLook; }
  void SetSmoothedLookInput(Vec2 value) { smoothedLook = value; }

  // Whether the look step runs this frame: control allowed (or no controller) and time moving.
  bool LookAllowed() const;

  void SetGuide(LookGuide* guide);
  LookGuide* Guide() const;

  // The per-frame guard, also callable on its own.
  void RecoverFromInvalidRotation();
  static bool IsInvalid(float value);
  static bool IsInvalid(const Quat& rotation);

  Ref<Transform> head;                      // empty: the child "Camera", else the first child
  Ref<FirstPersonController> controller;    // empty: the one on this object
  Ref<FirstPersonInput> input;              // empty: the one on this object
  float sensitivity = 0.15f;                // degrees per pixel
  float minPitch = -80;
  float maxPitch = 80;
  float lookSmoothTime = 0.03f;             // seconds; 0 = raw

 private:
  void Awake() override;
  void Update() override;
  void ApplyHead();

  float pitch = 0;
  Vec2 rawLook{0.0f};
  Vec2 smoothedLook{0.0f};
  LookGuide* guide = nullptr;
  Ref<Component> guideComponent;  // the guide as a component, to notice it gone
  bool guideIsComponent = false;
};

}  // namespace engine
