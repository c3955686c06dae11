/*
 * Steers a first-person view towards a target by acting as the look component's guide while
 * enabled. GuideLookAt stores the target, end time and limits; GuideLook then moves the view one
 * damped step per call until time runs out or the player swipes. An empty target means idle, and
 * the two velocities carry the springs' state from one call to the next, so every new turn starts
 * them at zero.
 */
#include "tutorial/GuidedCameraLook.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/math/MathUtil.h"

namespace Orvanta::Tutorial {
namespace {

constexpr float kLookGestureThreshold = 0.25f;  // |x| + |y| of the raw look input
// Being squared, this is about 3 cm of horizontal offset (the root of 0.001 is 0.032).
constexpr float kStraightUpOrDown = 0.001f;     // squared horizontal metres

}  // namespace

void GuidedCameraLook::Awake() {
  if (!look) look = GetGameObject().GetComponent<engine::FirstPersonLook>();
}

void GuidedCameraLook::OnEnable() {
  if (engine::FirstPersonLook* l = look.Get()) l->SetGuide(this);
}

void GuidedCameraLook::OnDisable() {
  engine::FirstPersonLook* l = look.Get();
  // Lets go only while still the registered guide, so a guide set by someone else since then stays
  // in place.
  if (l && l->Guide() == this) l->SetGuide(nullptr);
}

void GuidedCameraLook::GuideLookAt(engine::Transform* focus, float duration, float smoothTime,
                                   float maxSpeed) {
  guidedLookTarget = focus;
  // A negative duration counts as zero, so the next GuideLook ends the turn without moving the
  // view.
  guidedLookEndTime = engine::Time::Now() + std::max(0.0f, duration);
  guidedLookSmoothTime = std::max(0.05f, smoothTime);
  guidedLookMaxSpeed = std::max(1.0f, maxSpeed);
  guidedYawVelocity = 0;
  guidedPitchVelocity = 0;
  // No leftover swipe may fight the guided turn.
  if (engine::FirstPersonLook* l = look.Get()) l->SetSmoothedLookInput(engine::Vec2(0.0f));
}

void GuidedCameraLook::StopGuidedLook() {
  guidedLookTarget = nullptr;
  guidedYawVelocity = 0;
  guidedPitchVelocity = 0;
}

void GuidedCameraLook::RecoverFromInvalidRotation() {
  if (engine::FirstPersonLook* l = look.Get()) l->RecoverFromInvalidRotation();
  RecoverFromInvalid();
}

void GuidedCameraLook::RecoverFromInvalid() {
  // The velocities feed back into the next damping step, so one invalid value would persist; both
  // restart from rest while the target stays set.
  if (IsInvalid(guidedYawVelocity) || IsInvalid(guidedPitchVelocity)) {
    guidedYawVelocity = 0;
    guidedPitchVelocity = 0;
  }
}

void GuidedCameraLook::GuideLook(engine::FirstPersonLook& view, float deltaTime) {
  const engine::Transform* focus = guidedLookTarget.Get();
  if (!focus) return;
  const engine::Vec2 raw = view.RawLookInput();
  if (engine::Time::Now() >= guidedLookEndTime ||
      std::abs(raw.x) + std::abs(raw.y) > kLookGestureThreshold) {
    guidedLookTarget = nullptr;  // the player's own look takes the camera back at once
    return;
  }
  const engine::Transform* head = view.Head();
  const engine::Vec3 eye = head ? head->Position() : view.Body().Position();
  const engine::Vec3 v = focus->Position() - eye;
  const engine::Vec3 flat(v.x, 0, v.z);
  const float flatSquared = glm::dot(flat, flat);
  // Straight above or below: no heading to turn to this frame, but the look goes on.
  if (flatSquared <= kStraightUpOrDown) return;

  namespace math = engine::math;
  // Yaw 0 faces +z and 90 faces +x. The goal jumps between 180 and -180 as the target passes
  // behind, hence the angle version of the damping.
  const float goalYaw = std::atan2(flat.x, flat.z) * math::Rad2Deg;
  view.SetBodyYaw(math::SmoothDampAngle(view.BodyYaw(), goalYaw, guidedYawVelocity,
                                        guidedLookSmoothTime, guidedLookMaxSpeed, deltaTime));
  // A target 1 m up and 1 m away gives 45 degrees; clamping makes the spring settle at a pitch the
  // view can reach.
  const float goalPitch = math::Clamp(std::atan2(v.y, std::sqrt(flatSquared)) * math::Rad2Deg,
                                      view.MinPitch(), view.MaxPitch());
  view.SetPitch(math::SmoothDamp(view.Pitch(), goalPitch, guidedPitchVelocity, guidedLookSmoothTime,
                                 guidedLookMaxSpeed, deltaTime));
}

}  // namespace Orvanta::Tutorial

ENGINE_REGISTER_COMPONENT(Orvanta::Tutorial::GuidedCameraLook);
