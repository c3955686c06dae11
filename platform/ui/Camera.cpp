/*
 * Derives the view and projection from the transform, the lens fields and the screen size afresh
 * on each call, so a change to them needs no refresh. Points go to the screen through the
 * matrices; the way back uses the frustum's half extents and inverts no projection. While enabled,
 * a camera is registered with the UISystem, which answers which one is the main camera.
 */
#include "platform/ui/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/math/MathUtil.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UISystem.h"

namespace engine {

float Camera::Aspect() const {
  return float(ui::Screen::Width()) / float(ui::Screen::Height());
}

ui::Rect Camera::PixelRect() const {
  return {0, 0, float(ui::Screen::Width()), float(ui::Screen::Height())};
}

Mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  // Built from position and rotation only, so scaling the object doesn't distort the view.
  const Mat4 cameraToWorld =
      glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
  return glm::inverse(cameraToWorld);
}

Mat4 Camera::ProjectionMatrix() const {
  // Left-handed: the camera looks down +z, so clip w is the depth in front of the camera.
  const float nearPlane = std::max(nearClipPlane, 1e-4f);
  // Pushes far beyond near, because equal planes would divide by zero in the projection.
  const float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
  return glm::perspectiveLH_NO(glm::radians(math::Clamp(fieldOfView, 1e-3f, 179.0f)), Aspect(),
                               nearPlane, farPlane);
}

Mat4 Camera::ViewProjectionMatrix() const {
  return ProjectionMatrix() * ViewMatrix();
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  return ui::RectTransformUtility::WorldToScreenPoint(ViewProjectionMatrix(), PixelRect(), world);
}

namespace {
// Half extents of the view frustum at one metre of depth.
Vec2 TanHalfFov(const Camera& camera) {
  // Must clamp the angle as ProjectionMatrix does, or the two directions disagree. At 60 degrees t
  // is about 0.577.
  const float t = std::tan(glm::radians(math::Clamp(camera.fieldOfView, 1e-3f, 179.0f)) * 0.5f);
  return {t * camera.Aspect(), t};
}
Vec2 ScreenToNdc(const Camera& camera, Vec2 screen) {
  const ui::Rect r = camera.PixelRect();
  // Maps pixels to -1..1: x = 480 on a 1920-wide screen gives -0.5.
  return (screen - r.Min()) / r.Size() * 2.0f - Vec2(1.0f);
}
}  // namespace

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  // The offset grows with depth, which is measured along the view axis and not along the slanted
  // ray.
  const Vec2 xy = ScreenToNdc(*this, Vec2(screen)) * TanHalfFov(*this) * screen.z;
  const Transform& t = GetTransform();
  return t.Position() + t.Rotation() * Vec3(xy, screen.z);
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  const Vec2 xy = ScreenToNdc(*this, screen) * TanHalfFov(*this);
  const Transform& t = GetTransform();
  return {t.Position(), glm::normalize(t.Rotation() * Vec3(xy, 1.0f))};
}

Camera* Camera::Main() {
  World* world = World::Current();
  return world ? Main(*world) : nullptr;
}

Camera* Camera::Main(World& world) {
  auto* ui = world.FindSystem<ui::UISystem>();
  return ui ? ui->MainCamera() : nullptr;
}

void Camera::OnEnable() {
  GetWorld().GetSystem<ui::UISystem>().AddCamera(*this);
}
void Camera::OnDisable() {
  // Unlike OnEnable, this accepts that the system may be absent.
  if (auto* ui = GetWorld().FindSystem<ui::UISystem>()) ui->RemoveCamera(*this);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::Camera);
