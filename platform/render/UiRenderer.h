#pragma once
// Draws the UI canvas's draw list: images (plain, with a sprite, filled in part, fitted to their
// aspect), texts laid out in their rectangles with their colour runs, and the caret of the
// focused input field. World-space canvases are drawn with the 3-D scene, overlay canvases on
// top of everything, each in the list's order.

#include <vector>

#include "platform/math/Types.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/RenderStats.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/DrawItem.h"

namespace engine {
class World;
}

namespace engine::render {

class FontTextures;
class TextureCache;
namespace detail {
struct Programs;
}

class UiRenderer {
 public:
  UiRenderer(const detail::Programs& programs, TextureCache& textures, const FontTextures& fonts);

  // Takes this frame's draw list from the world's UI (none without one). `realTime` drives the
  // caret's blinking.
  void Collect(World& world, double realTime, RenderStats& stats);
  void DrawWorldSpace(const Mat4& viewProjection, RenderStats& stats);
  // Overlay canvases over the whole target, laid out for a screen of `screenSize` pixels.
  void DrawOverlay(Vec2 screenSize, RenderStats& stats);

 private:
  void AddItem(const ui::DrawItem& item);
  void AddImage(const ui::DrawItem& item);
  void AddText(const ui::DrawItem& item);
  void Draw(const Mat4& matrix, bool worldSpace, RenderStats& stats);

  const detail::Programs& programs;
  TextureCache& textures;
  const FontTextures& fonts;
  std::vector<ui::DrawItem> items;
  const ui::Text* caretText = nullptr;  // the focused input field's text, while the caret shows
  QuadBatch quads;
  TextLayout layout;
  TextLayoutResult laid;
};

}  // namespace engine::render
