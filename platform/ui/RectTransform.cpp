/*
 * Derives an element's geometry from its anchors, pivot and size, using detail::Place for the
 * rectangle and the matrix to canvas space. World results add the root canvas's own placement on
 * top. The setters only rewrite anchoredPosition and sizeDelta, and the getters recompute from the
 * fields on each call.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/detail/Layout.h"

namespace engine::ui {

// The pivot's share of the change goes into the position so the opposite corner stays put. With
// width 100, pivot 0.5 and position 0, moving the left edge from -50 to -40 gives width 90 and
// position 5, and the right edge stays at 50.
void RectTransform::SetOffsetMin(Vec2 value) {
  const Vec2 change = value - OffsetMin();
  sizeDelta -= change;
  anchoredPosition += change * (Vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(Vec2 value) {
  const Vec2 change = value - OffsetMax();
  sizeDelta += change;
  anchoredPosition += change * pivot;
}

namespace {
// The point between the anchors that the pivot picks, in the parent's local space.
Vec2 AnchorReference(const RectTransform& rect) {
  const RectTransform* parent = rect.ParentRect();
  // Without a parent rectangle the reference point is (0, 0), so local position equals
  // anchoredPosition.
  const Rect parentRect = parent ? detail::Place(*parent).rect : Rect{};
  // Anchors 0 to 1 with pivot 0.25 pick 0.25; in a parent 200 wide starting at x -100 that is -50.
  const Vec2 anchor = rect.anchorMin + (rect.anchorMax - rect.anchorMin) * rect.pivot;
  return parentRect.Min() + parentRect.Size() * anchor;
}
}  // namespace

Vec2 RectTransform::LocalPosition() const {
  return AnchorReference(*this) + anchoredPosition;
}

void RectTransform::SetLocalPosition(Vec2 parentLocal) {
  anchoredPosition = parentLocal - AnchorReference(*this);
}

Rect RectTransform::LocalRect() const {
  return detail::Place(*this).rect;
}

Mat3 RectTransform::LocalToCanvasMatrix() const {
  return detail::Place(*this).toCanvas;
}

Mat4 RectTransform::LocalToWorldMatrix() const {
  const detail::Placement p = detail::Place(*this);
  const RectTransform* rootRect = p.root ? p.root->GetRectTransform() : nullptr;
  // With no root canvas or no rectangle on it, canvas space itself serves as world space.
  if (!rootRect) return detail::Embed(p.toCanvas);
  return detail::CanvasToWorld(*p.root, *rootRect) * detail::Embed(p.toCanvas);
}

Vec3 RectTransform::TransformPoint(Vec2 local) const {
  return Vec3(LocalToWorldMatrix() * Vec4(local, 0, 1));
}

std::array<Vec2, 4> RectTransform::CanvasCorners() const {
  const detail::Placement p = detail::Place(*this);
  const Rect& r = p.rect;
  const Vec2 local[4] = {
      {r.XMin(), r.YMin()}, {r.XMin(), r.YMax()}, {r.XMax(), r.YMax()}, {r.XMax(), r.YMin()}};
  std::array<Vec2, 4> out;
  // The third component 1 makes the matrix's translation apply.
  for (int i = 0; i < 4; ++i) out[i] = Vec2(p.toCanvas * Vec3(local[i], 1));
  return out;
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
  const Rect r = LocalRect();
  const Mat4 m = LocalToWorldMatrix();
  const Vec2 local[4] = {
      {r.XMin(), r.YMin()}, {r.XMin(), r.YMax()}, {r.XMax(), r.YMax()}, {r.XMax(), r.YMin()}};
  std::array<Vec3, 4> out;
  for (int i = 0; i < 4; ++i) out[i] = Vec3(m * Vec4(local[i], 0, 1));
  return out;
}

// A rotated element gets a larger box: a 100x100 square turned by 45 degrees is about 141 wide.
Rect RectTransform::CanvasRect() const {
  const std::array<Vec2, 4> c = CanvasCorners();
  Vec2 low = c[0], high = c[0];
  for (const Vec2& p : c) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  return Rect::MinMax(low, high);
}

// Starts at the element's own object, so a canvas's own rectangle finds that canvas.
Canvas* RectTransform::RootCanvas() const {
  for (const Transform* t = &GetTransform(); t; t = t->Parent())
    if (Canvas* c = t->GetGameObject().GetComponent<Canvas>(); c && c->Enabled())
      return c->RootCanvas();
  return nullptr;
}

RectTransform* RectTransform::ParentRect() const {
  for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
    if (RectTransform* r = t->GetGameObject().GetComponent<RectTransform>()) return r;
  return nullptr;
}

}  // namespace engine::ui

ENGINE_REGISTER_COMPONENT(engine::ui::RectTransform);
