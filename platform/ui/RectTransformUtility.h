#pragma once
// Conversions between the world, the screen and UI elements' local space.
//
// `camera` follows one rule throughout: pass the canvas's camera for a world-space canvas and
// none for a screen overlay canvas, whose "world" is the screen itself (pixels, z = 0).

#include "platform/math/Types.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Rect.h"

namespace engine::ui {

class RectTransform;

class RectTransformUtility {
 public:
  // (x px, y px, depth): depth is the clip w, the distance in front of the camera for a
  // perspective projection (negative behind it). `viewport` is in screen pixels.
  static Vec3 WorldToScreenPoint(const Mat4& viewProjection, const Rect& viewport,
                                 const Vec3& world);
  // With no camera the world point is already a screen point.
  static Vec2 WorldToScreenPoint(const Camera* camera, const Vec3& world);
  // The point of the element's plane under a screen point, in its local space. False when the
  // view ray runs parallel to the plane (or the element is collapsed to nothing).
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                 const Camera* camera, Vec2& localPoint);
  // The same, in world space (screen pixels for an overlay).
  static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                 const Camera* camera, Vec3& worldPoint);
  static bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint,
                                           const Camera* camera);
  // The screen point of the element's rectangle centre, through its root canvas's camera
  // (what a tap on it would press; the headless driver clicks through this).
  static Vec2 ScreenCenter(const RectTransform& rect);
};

}  // namespace engine::ui
