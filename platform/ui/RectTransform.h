#pragma once
// The rectangle of a UI element, beside the object's Transform. Its rectangle follows from
// the parent element's rectangle, the anchors (fractions of the parent), the pivot (a fraction
// of its own size), the anchored position (pivot relative to the anchors' reference point) and
// the size delta (size beyond the anchors' span). The Transform's local scale and rotation turn
// and scale it about its pivot; the Transform's local position is not used.
//
// Spaces:
//  - local: the element's own, origin at its pivot, in canvas units;
//  - canvas: the root canvas's local space (origin at the root canvas's pivot);
//  - world: the 3-D world for a world-space canvas; for a screen overlay canvas, screen pixels
//    (x, y, 0), origin lower-left, so "world to screen" is the identity there.
// Everything is computed on demand from the fields, so a change reads back at once.

#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/ui/Rect.h"

namespace engine::ui {

class Canvas;

class RectTransform final : public Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("anchoredPosition", anchoredPosition);
    v("sizeDelta", sizeDelta);
  }

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f};
  Vec2 sizeDelta{100.0f, 100.0f};

  // Lower-left and upper-right corners relative to the anchors' corners.
  Vec2 OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  Vec2 OffsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1.0f) - pivot); }
  void SetOffsetMin(Vec2 value);  // moves the lower-left corner only
  void SetOffsetMax(Vec2 value);  // moves the upper-right corner only

  // Where the pivot sits in the parent element's local space; setting it moves the anchored
  // position so the pivot lands on the point (a label put on a converted screen point).
  Vec2 LocalPosition() const;
  void SetLocalPosition(Vec2 parentLocal);

  Rect LocalRect() const;                     // in local space, origin at the pivot
  Mat3 LocalToCanvasMatrix() const;           // 2-D affine: local -> canvas space
  Mat4 LocalToWorldMatrix() const;            // local (z = 0) -> world (see above)
  Vec3 TransformPoint(Vec2 local) const;      // local -> world
  std::array<Vec2, 4> CanvasCorners() const;  // lower-left, upper-left, upper-right, lower-right
  std::array<Vec3, 4> WorldCorners() const;   // same order
  Rect CanvasRect() const;                    // bounds of the canvas corners
  // The root canvas this element is laid out in, or none outside any canvas.
  Canvas* RootCanvas() const;
  RectTransform* ParentRect() const;  // nearest ancestor with a rectangle
};

}  // namespace engine::ui
