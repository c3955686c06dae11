#pragma once
// One graphic to draw, as UISystem::CollectDrawList hands it to the renderer, in draw order.

#include <array>

#include "platform/math/Types.h"
#include "platform/ui/Canvas.h"

namespace engine::ui {

class Graphic;
class Image;
class Text;

struct DrawItem {
  const Graphic* graphic = nullptr;
  const Image* image = nullptr;  // exactly one of image and text is set
  const Text* text = nullptr;
  const Canvas* rootCanvas = nullptr;
  const Canvas* sortingCanvas = nullptr;  // the canvas whose sorting placed it
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // Lower-left, upper-left, upper-right, lower-right of the element's rectangle in world space:
  // screen pixels (z = 0) on an overlay canvas.
  std::array<Vec3, 4> corners{};
  Vec2 size{0.0f};  // the rectangle's size in canvas units (glyphs are laid out in it)
  Color color;      // the graphic's colour, alpha times its canvas groups' alpha
};

}  // namespace engine::ui
