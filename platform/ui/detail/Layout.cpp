/*
 * Turns anchors, pivots and transforms into rectangles and matrices. Place climbs the parents
 * until it meets a root canvas or runs out of them; on the way back LayoutChild fits each element
 * into the rectangle above it, and the maps multiply into one local-to-canvas matrix. Each
 * computed rectangle is in its element's own space with the pivot at the origin, so position lives
 * in the matrix alone.
 */
#include "platform/ui/detail/Layout.h"

#include <glm/gtc/matrix_transform.hpp>
#include <typeinfo>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace engine::ui::detail {

// The scaled axes are rotated in 3-D and then lose their z: a turn of 60 degrees about y leaves
// the x axis half as long.
Mat3 ChildMatrix(Vec2 pivotPosition, const Transform& transform) {
  const Quat& q = transform.LocalRotation();
  const Vec3& s = transform.LocalScale();
  const Vec3 xAxis = q * Vec3(s.x, 0, 0);
  const Vec3 yAxis = q * Vec3(0, s.y, 0);
  return Mat3(Vec3(xAxis.x, xAxis.y, 0), Vec3(yAxis.x, yAxis.y, 0), Vec3(pivotPosition, 1));
}

void LayoutChild(const Rect& parentRect, const RectTransform& child, Rect& rect, Mat3& toParent) {
  const Vec2 anchorLow = parentRect.Min() + parentRect.Size() * child.anchorMin;
  const Vec2 anchorHigh = parentRect.Min() + parentRect.Size() * child.anchorMax;
  const Vec2 span = anchorHigh - anchorLow;
  // For a parent running from -100 to 100 with anchors 0.25 and 0.75, the anchors fall at -50 and
  // 50; the span is 100 and a sizeDelta of 20 gives a width of 120. Equal anchors leave sizeDelta
  // as the whole size.
  const Vec2 size = span + child.sizeDelta;
  // anchoredPosition is measured from the point between the anchors that the pivot picks.
  const Vec2 pivotPosition = anchorLow + span * child.pivot + child.anchoredPosition;
  rect = Rect{-child.pivot.x * size.x, -child.pivot.y * size.y, size.x, size.y};
  toParent = ChildMatrix(pivotPosition, child.GetTransform());
}

Rect RootCanvasRect(const Canvas& root, const RectTransform& rect) {
  Vec2 size = rect.sizeDelta;
  // An overlay ignores sizeDelta: 1920 pixels at scale 2 make a canvas 960 units wide, and
  // CanvasToWorld multiplies the 2 back in.
  if (root.renderMode == RenderMode::ScreenSpaceOverlay)
    size = Vec2(float(Screen::Width()), float(Screen::Height())) / root.ScaleFactor();
  return Rect{-rect.pivot.x * size.x, -rect.pivot.y * size.y, size.x, size.y};
}

Mat4 CanvasToWorld(const Canvas& root, const RectTransform& rootRect) {
  if (root.renderMode == RenderMode::WorldSpace) return root.GetTransform().LocalToWorldMatrix();
  const float scale = root.ScaleFactor();
  const Vec2 pivotPixels = rootRect.pivot * Vec2(float(Screen::Width()), float(Screen::Height()));
  // The scale applies first, then the move. With pivot 0.5 on that screen, -480 to 480 becomes
  // -960 to 960 and then 0 to 1920.
  return glm::scale(glm::translate(Mat4(1.0f), Vec3(pivotPixels, 0)), Vec3(scale, scale, 1));
}

bool IsRootCanvasObject(const GameObject& object, const Canvas& canvas) {
  if (!canvas.Enabled() || canvas.IsDestroyed()) return false;
  for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent()) {
    const Canvas* above = t->GetGameObject().GetComponent<Canvas>();
    if (above && above->Enabled()) return false;
  }
  return true;
}

Placement Place(const RectTransform& rect) {
  const GameObject& go = rect.GetGameObject();
  // The root's own transform is left out of toCanvas because CanvasToWorld accounts for it.
  if (const Canvas* canvas = go.GetComponent<Canvas>(); canvas && IsRootCanvasObject(go, *canvas))
    return Placement{RootCanvasRect(*canvas, rect), Mat3(1.0f), canvas};
  const RectTransform* parent = rect.ParentRect();
  const Placement above = parent ? Place(*parent) : Placement{};
  Placement out;
  Mat3 toParent;
  LayoutChild(above.rect, rect, out.rect, toParent);
  // The parent's map stands on the left, so a point goes through toParent first.
  out.toCanvas = above.toCanvas * toParent;
  out.root = above.root;
  return out;
}

Parts ReadParts(const GameObject& object) {
  // Exact type checks: these classes are final, and this runs for every UI object per walk.
  Parts parts;
  // If several components fit the same part, the last one wins.
  for (const auto& owned : object.Components()) {
    Component* c = owned.get();
    if (c->IsDestroyed()) continue;
    const std::type_info& type = typeid(*c);
    if (type == typeid(RectTransform)) {
      parts.rect = static_cast<RectTransform*>(c);
    } else if (type == typeid(Image) || type == typeid(Text)) {
      if (c->IsActiveAndEnabled()) parts.graphic = static_cast<Graphic*>(c);
    } else if (type == typeid(Canvas)) {
      parts.canvas = static_cast<Canvas*>(c);
    } else if (type == typeid(CanvasGroup)) {
      if (c->Enabled()) parts.group = static_cast<CanvasGroup*>(c);
    }
  }
  return parts;
}

}  // namespace engine::ui::detail
