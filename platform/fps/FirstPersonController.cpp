#include "platform/fps/FirstPersonController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/fps/FirstPersonInput.h"
#include "platform/fps/detail/CharacterCollision.h"
#include "platform/physics/Physics.h"

ENGINE_REGISTER_COMPONENT(engine::FirstPersonController);

namespace engine {
namespace {
constexpr float kMaxFallSpeed = 50;

bool Finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

void FirstPersonController::Awake() {
  if (!input.IsAssigned()) input = GetGameObject().GetComponent<FirstPersonInput>();
}

void FirstPersonController::Warp(const Vec3& position) {
  GetTransform().SetPosition(position);
  verticalSpeed = 0;
  velocity = Vec3(0.0f);
  grounded = false;
}

void FirstPersonController::Update() {
  const float dt = Time::Delta();
  if (!(dt > 0)) return;
  Transform& body = GetTransform();
  const Vec3 start = body.Position();
  if (!Finite(start)) return;  // nothing sensible to move from; leave it to whoever broke it
  if (!std::isfinite(verticalSpeed)) verticalSpeed = 0;

  const detail::CharacterShape shape{std::max(radius, 0.01f), std::max(height, 0.1f),
                                     std::max(stepHeight, 0.0f)};
  Vec3 feet = start;
  const FirstPersonInput* in = input.Get();
  if (canControl && in) {
    const Vec2 move = in->MoveInput();
    if (move != Vec2(0.0f)) {
      Vec3 forward = body.Forward(), right = body.Right();
      forward.y = right.y = 0;
      forward = glm::length(forward) > 1e-5f ? glm::normalize(forward) : Vec3Forward;
      right = glm::length(right) > 1e-5f ? glm::normalize(right) : Vec3Right;
      const float speed = in->SprintHeld() ? sprintSpeed : walkSpeed;
      feet = detail::MoveCharacter(feet, (right * move.x + forward * move.y) * speed * dt, shape,
                                   blockingMask, body);
    }
  }
  if (feet == start) feet = detail::PushOut(feet, shape, blockingMask, body, -body.Forward());
  FollowGround(feet, dt);

  body.SetPosition(feet);
  velocity = (feet - start) / dt;
}

void FirstPersonController::FollowGround(Vec3& feet, float dt) {
  verticalSpeed = std::max(verticalSpeed - gravity * dt, -kMaxFallSpeed);
  const float fall = std::max(-verticalSpeed * dt, 0.0f);
  const float rise = std::max(stepHeight, 0.0f);
  // Grounded feet follow the ground down a slope; falling feet land where this frame's fall
  // would take them through it.
  const float reach = rise + (grounded ? std::max(groundSnapDistance, fall) : fall);
  const Vec3 origin = feet + Vec3Up * rise;
  const auto hit = Physics::Raycast(origin, -Vec3Up, reach + 0.001f, groundMask);
  if (hit && verticalSpeed <= 0) {
    feet.y = hit->point.y;
    verticalSpeed = 0;
    grounded = true;
    return;
  }
  grounded = false;
  feet.y += verticalSpeed * dt;
}

}  // namespace engine
