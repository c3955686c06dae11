#pragma once
// A perspective camera: where the player looks from. It looks along its Transform's forward
// (+z) with its up (+y); the aspect ratio follows the screen. The renderer draws through the
// main camera, world-space canvases take pointer events through it, and game code projects
// world points to the screen with it.
//
// Screen points are pixels with the origin at the lower-left corner and y up; the depth of a
// projected point is its distance in front of the camera along the view axis (negative behind).

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/ui/Rect.h"

namespace engine {

class World;

struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera final : public Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("fieldOfView", fieldOfView);
    v("nearClipPlane", nearClipPlane);
    v("farClipPlane", farClipPlane);
  }

  float fieldOfView = 60;      // vertical, degrees
  float nearClipPlane = 0.3f;  // metres
  float farClipPlane = 1000;

  float Aspect() const;           // screen width / height
  ui::Rect PixelRect() const;     // the whole screen
  Mat4 ViewMatrix() const;        // world -> camera (x right, y up, z forward)
  Mat4 ProjectionMatrix() const;  // camera -> clip, OpenGL depth range (-1..1)
  Mat4 ViewProjectionMatrix() const;

  Vec3 WorldToScreenPoint(const Vec3& world) const;   // (x px, y px, depth m)
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;  // screen.z = depth in front, metres
  Ray ScreenPointToRay(Vec2 screen) const;            // from the camera's position

  // The first enabled camera tagged "MainCamera" in the current world (or `world`), in the
  // order the cameras were enabled; none when there is no such camera.
  static Camera* Main();
  static Camera* Main(World& world);

 private:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
