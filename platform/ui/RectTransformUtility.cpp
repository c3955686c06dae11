/*
 * Converts between world points, screen pixels and a rectangle's local space. Screen points become
 * rays that are cut with the rectangle's plane, and the hit is then expressed in the rectangle's
 * axes. The containment test builds on that chain. A null camera means that world coordinates
 * already are screen pixels, as on an overlay canvas.
 */
#include "platform/ui/RectTransformUtility.h"

#include <cmath>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

Vec3 RectTransformUtility::WorldToScreenPoint(const Mat4& viewProjection, const Rect& viewport,
                                              const Vec3& world) {
  const Vec4 clip = viewProjection * Vec4(world, 1.0f);
  // A point exactly in the camera plane has no projection; keep it finite and far away.
  const float w = std::abs(clip.w) < 1e-7f ? std::copysign(1e-7f, clip.w) : clip.w;
  const Vec2 ndc = Vec2(clip) / w;
  // Maps -1..1 onto the viewport: 0.5 in one 800 wide from x 0 gives 600. z carries the unadjusted
  // clip w, not a depth buffer value.
  return Vec3(viewport.Min() + (ndc * 0.5f + 0.5f) * viewport.Size(), clip.w);
}

Vec2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vec3& world) {
  if (!camera) return Vec2(world);
  return Vec2(camera->WorldToScreenPoint(world));
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                              Vec2 screenPoint,
                                                              const Camera* camera,
                                                              Vec3& worldPoint) {
  // Without a camera the ray starts at z -1 and runs straight along +z, meeting an overlay
  // rectangle at distance 1.
  const Ray ray =
      camera ? camera->ScreenPointToRay(screenPoint) : Ray{Vec3(screenPoint, -1.0f), Vec3(0, 0, 1)};
  const Mat4 toWorld = rect.LocalToWorldMatrix();
  const Vec3 origin(toWorld[3]);
  // Columns 0 and 1 are the rectangle's x and y axes in world space. The normal is not unit
  // length, but its length cancels out in distance.
  const Vec3 normal = glm::cross(Vec3(toWorld[0]), Vec3(toWorld[1]));
  const float facing = glm::dot(normal, ray.direction);
  // Near zero when the ray runs along the plane or when an axis is scaled to nothing; worldPoint
  // is then left unset.
  if (std::abs(facing) < 1e-9f) return false;
  const float distance = glm::dot(origin - ray.origin, normal) / facing;
  worldPoint = ray.GetPoint(distance);
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              Vec2 screenPoint,
                                                              const Camera* camera,
                                                              Vec2& localPoint) {
  Vec3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
  const Mat4 toWorld = rect.LocalToWorldMatrix();
  // Express the hit in the plane's own axes (they need not be orthogonal).
  const Vec3 origin(toWorld[3]);
  const Vec3 ax(toWorld[0]);
  const Vec3 ay(toWorld[1]);
  const Vec3 d = world - origin;
  // Solves d = x * ax + y * ay through dot products. With ax (2,0,0), ay (0,2,0) and d (6,4,0),
  // det is 16 and the result (3, 2).
  const float xx = glm::dot(ax, ax), xy = glm::dot(ax, ay), yy = glm::dot(ay, ay);
  const float det = xx * yy - xy * xy;
  if (std::abs(det) < 1e-12f) return false;
  const float dx = glm::dot(d, ax), dy = glm::dot(d, ay);
  localPoint = Vec2((dx * yy - dy * xy) / det, (dy * xx - dx * xy) / det);
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint,
                                                        const Camera* camera) {
  Vec2 local;
  // The order matters: local is only written when the conversion succeeds.
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) &&
         rect.LocalRect().Contains(local);
}

Vec2 RectTransformUtility::ScreenCenter(const RectTransform& rect) {
  const Canvas* root = rect.RootCanvas();
  const Camera* camera = root ? root->EventCamera() : nullptr;
  // Uses the rectangle's centre, not its pivot: with the pivot at the lower-left of a 100x100
  // element, that is local (50, 50).
  return WorldToScreenPoint(camera, rect.TransformPoint(rect.LocalRect().Center()));
}

}  // namespace engine::ui
