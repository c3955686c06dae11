/*
 * Converts canvas world points to screen pixels, and screen pixels to a widget's parent-local
 * coordinates. Above looks up the root canvas and its camera once, and both conversions pass that
 * camera on, empty for an overlay.
 */
#include "tutorial/TutorialCanvasSpace.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransformUtility.h"

namespace Quillmere::Tutorial {

namespace ui = engine::ui;

TutorialCanvasSpace TutorialCanvasSpace::Above(const engine::GameObject& object) {
  TutorialCanvasSpace space;
  const ui::Canvas* canvas = object.GetComponentInParent<ui::Canvas>();
  // A nested canvas defers to its root, whose render mode and camera are the ones read below.
  if (canvas) canvas = canvas->RootCanvas();
  if (!canvas) return space;
  space.canvasRect = canvas->GetRectTransform();
  if (canvas->EffectiveRenderMode() != ui::RenderMode::ScreenSpaceOverlay)
    space.uiCamera = canvas->EventCamera();
  return space;
}

engine::Vec2 TutorialCanvasSpace::ToParentLocal(const ui::RectTransform& element,
                                                engine::Vec2 screen) const {
  const ui::RectTransform* parent = element.ParentRect();
  if (!parent) return screen;
  engine::Vec2 local;
  // If the point cannot be mapped onto the rectangle, the caller gets the screen point back
  // unchanged, not a half-filled local.
  if (!ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*parent, screen, uiCamera.Get(),
                                                                    local))
    return screen;
  return local;
}

engine::Vec2 TutorialCanvasSpace::ToScreen(const engine::Vec3& world) const {
  return ui::RectTransformUtility::WorldToScreenPoint(uiCamera.Get(), world);
}

}  // namespace Quillmere::Tutorial
