#pragma once
// Layout arithmetic shared by RectTransform's on-demand queries and UISystem's walks.

#include "platform/math/Types.h"
#include "platform/ui/Rect.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace engine::ui {
class Canvas;
class CanvasGroup;
class Graphic;
class RectTransform;
}  // namespace engine::ui

namespace engine::ui::detail {

// An element's rectangle (local space) and its local -> canvas affine map.
struct Placement {
  Rect rect;
  Mat3 toCanvas{1.0f};
  const Canvas* root = nullptr;  // none outside any canvas
};

// The 2-D affine map of a child: translation to its pivot, then the Transform's rotation and
// scale projected on the canvas plane (a turn about z rotates, about x or y foreshortens).
Mat3 ChildMatrix(Vec2 pivotPosition, const Transform& transform);
// `child`'s rectangle inside a parent rectangle, and its local -> parent map.
void LayoutChild(const Rect& parentRect, const RectTransform& child, Rect& rect, Mat3& toParent);
// A root canvas's rectangle: the scaled screen for an overlay, its own size in the world.
Rect RootCanvasRect(const Canvas& root, const RectTransform& rect);
// Canvas space (z = 0) -> world (screen pixels for an overlay).
Mat4 CanvasToWorld(const Canvas& root, const RectTransform& rootRect);
// The on-demand placement of any element (walks up its parents).
Placement Place(const RectTransform& rect);
// The enabled canvas on `object` that no enabled canvas above it contains, or none.
bool IsRootCanvasObject(const GameObject& object, const Canvas& canvas);

inline Mat4 Embed(const Mat3& m) {
  Mat4 out(1.0f);
  out[0] = Vec4(m[0].x, m[0].y, 0, 0);
  out[1] = Vec4(m[1].x, m[1].y, 0, 0);
  out[3] = Vec4(m[2].x, m[2].y, 0, 1);
  return out;
}

// The live UI parts of one object, found in one pass over its components.
struct Parts {
  RectTransform* rect = nullptr;
  Graphic* graphic = nullptr;    // active and enabled
  Canvas* canvas = nullptr;      // present (enabled or not: a disabled canvas hides its subtree)
  CanvasGroup* group = nullptr;  // enabled
};
Parts ReadParts(const GameObject& object);

}  // namespace engine::ui::detail
