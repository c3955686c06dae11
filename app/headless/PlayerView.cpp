#include "app/headless/PlayerView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#include "platform/math/MathUtil.h"
#include "platform/fps/FirstPersonController.h"
#include "platform/fps/FirstPersonInput.h"
#include "platform/fps/FirstPersonLook.h"
#include "platform/physics/Collider.h"
#if BW_HEADLESS_NAV
#include "platform/nav/NavMesh.h"
#endif

#ifndef BW_HEADLESS_NAV
#define BW_HEADLESS_NAV 0
#endif

namespace headless {
namespace {

using engine::Vec2;
using engine::Vec3;

// A corner this near on the ground counts as reached, so the walk heads for the next one.
constexpr float kCornerReached = 0.5f;
// How far from the mesh the player and the goal may stand (a tree's trunk is cut out of it).
constexpr float kFeetToMesh = 2;
constexpr float kGoalToMesh = 4;

float YawOf(const Vec3& d) {
  return std::atan2(d.x, d.z) * engine::math::Rad2Deg;
}
float PitchOf(const Vec3& d) {
  return std::atan2(d.y, std::hypot(d.x, d.z)) * engine::math::Rad2Deg;
}

}  // namespace

struct PlayerView::Path {
#if BW_HEADLESS_NAV
  engine::NavMeshPath corners;
#endif
};

PlayerView::PlayerView() : path(std::make_unique<Path>()) {}
PlayerView::~PlayerView() = default;

float PlayerView::GroundDistance(const Vec3& a, const Vec3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

bool PlayerView::Find(const engine::World& world, std::string& error) {
  look = world.FindFirstObjectByType<engine::FirstPersonLook>();
  if (!look) return error = "no active player: nothing in the scene has a FirstPersonLook", false;
  body = look->GetGameObject().GetComponent<engine::FirstPersonController>();
  const engine::FirstPersonInput* input = look->input.Get();
  if (!input) input = look->GetGameObject().GetComponent<engine::FirstPersonInput>();
  if (!input) return error = "the player's look has no FirstPersonInput to move", false;
  if (!input->MouseActs())
    return error = "the player's input takes touch, not the mouse (mobileInput is on)", false;
  pixelScale = input->mouseLookScale * engine::InputSystem::kMouseAxisSensitivity;
  if (!(std::fabs(DegreesPerPixel()) > 1e-6f))
    return error = "the player's mouse look does not turn (sensitivity or scale 0)", false;
  return true;
}

bool PlayerView::Present() const {
  return look.Get() != nullptr;
}

const engine::Transform& PlayerView::View() const {
  const engine::Transform* head = look->Head();
  return head ? *head : look->Body();
}

Vec3 PlayerView::Feet() const {
  return look->Body().Position();
}

Vec2 PlayerView::TurnTowards(const Vec3& point) const {
  const engine::Transform& view = View();
  const Vec3 forward = view.Forward();
  const Vec3 to = point - view.Position();
  // Straight above or below the eye any heading will do.
  const float yaw = std::hypot(to.x, to.z) < 1e-3f
                        ? 0
                        : engine::math::DeltaAngle(YawOf(forward), YawOf(to));
  return {yaw, PitchOf(to) - PitchOf(forward)};
}

float PlayerView::DegreesOff(const Vec3& point) const {
  const engine::Transform& view = View();
  const Vec3 to = point - view.Position();
  const float length = glm::length(to);
  if (length < 1e-4f) return 0;
  const float cosine = std::clamp(glm::dot(glm::normalize(view.Forward()), to / length), -1.0f, 1.0f);
  return std::acos(cosine) * engine::math::Rad2Deg;
}

float PlayerView::DegreesPerPixel() const {
  return look->sensitivity * pixelScale;
}

bool PlayerView::Settled() const {
  // What is still eased in turns the view by about this much more; a hundredth of a degree is
  // below anything an aim can tell apart.
  return glm::length(look->SmoothedLookInput()) * std::fabs(look->sensitivity) < 0.01f;
}

bool PlayerView::LookAllowed() const {
  return look->LookAllowed();
}
float PlayerView::Pitch() const {
  return look->Pitch();
}
float PlayerView::MinPitch() const {
  return look->MinPitch();
}
float PlayerView::MaxPitch() const {
  return look->MaxPitch();
}

float PlayerView::GroundSpeed() const {
  if (!body) return 0;
  const Vec3 v = body->Velocity();
  return std::hypot(v.x, v.z);
}

Vec3 PlayerView::AimPoint(const engine::GameObject& target) {
  std::vector<engine::Collider*> colliders;
  target.GetComponentsInChildren<engine::Collider>(colliders);
  bool any = false;
  engine::Aabb box;
  for (const engine::Collider* c : colliders) {
    if (!c->IsActiveAndEnabled() || c->IsTrigger()) continue;
    const engine::Aabb b = c->Bounds();
    box = any ? engine::Aabb{glm::min(box.min, b.min), glm::max(box.max, b.max)} : b;
    any = true;
  }
  return any ? box.Center() : target.GetTransform().Position();
}


Vec3 PlayerView::NextWaypoint(const Vec3& goal, float stopWithin) {
#if BW_HEADLESS_NAV
  const Vec3 feet = Feet();
  engine::NavMeshHit from, to;
  engine::NavMeshPath& route = path->corners;
  if (engine::NavMesh::SamplePosition(feet, from, kFeetToMesh, engine::NavMesh::AllAreas) &&
      engine::NavMesh::SamplePosition(goal, to, kGoalToMesh, engine::NavMesh::AllAreas) &&
      engine::NavMesh::CalculatePath(from.position, to.position, engine::NavMesh::AllAreas,
                                     route)) {
    // The path ends on the mesh's edge near the goal (a tree's trunk is cut out of it), and its
    // corners there only go round that edge: the walk stops before it, so head for the goal.
    const auto corners = route.Corners();
    for (size_t i = 1; i + 1 < corners.size(); ++i)
      if (GroundDistance(corners[i], feet) > kCornerReached &&
          GroundDistance(corners[i], goal) > stopWithin + kCornerReached)
        return corners[i];
  }
#endif
  return goal;
}

}  // namespace headless
