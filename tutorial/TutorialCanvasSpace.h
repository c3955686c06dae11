#pragma once
// Where a tutorial widget's canvas is: the root canvas's rectangle and the camera its points
// go through (none for a screen overlay, whose world is the screen). Found once at creation;
// the conversions below are the widgets' way between screen pixels and their own layout.

#include "platform/engine/Object.h"
#include "platform/math/Types.h"
#include "platform/ui/Camera.h"
#include "platform/ui/RectTransform.h"

namespace engine {
class GameObject;
}

namespace Quillmere::Tutorial {

class TutorialCanvasSpace {
 public:
  // The root canvas above `object` (none outside a canvas).
  static TutorialCanvasSpace Above(const engine::GameObject& object);

  bool HasCanvas() const { return canvasRect.Get() != nullptr; }
  const engine::Camera* UiCamera() const { return uiCamera.Get(); }

  // A screen point in the local space of `element`'s parent rectangle: the space its
  // LocalPosition is in. The screen point itself when the parent is no UI rectangle.
  engine::Vec2 ToParentLocal(const engine::ui::RectTransform& element, engine::Vec2 screen) const;
  // A point of the canvas's world (screen pixels for an overlay) on the screen.
  engine::Vec2 ToScreen(const engine::Vec3& world) const;

 private:
  engine::Ref<engine::ui::RectTransform> canvasRect;
  engine::Ref<engine::Camera> uiCamera;
};

}  // namespace Quillmere::Tutorial
