/*
 * Turns the UI's draw list into textured quads. Collect has to run before the draws of a frame: it
 * fills the item list and picks the text that shows the caret. The world-space and overlay draws
 * then each walk that same list, refill the shared quad batch with the items of their own kind and
 * draw it with the quad program. Images, glyphs and caret are placed as fractions of the item's
 * rectangle, so a turned rectangle needs no special case.
 */
#include "platform/render/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/World.h"
#include "platform/render/FontTextures.h"
#include "platform/render/TextureCache.h"
#include "platform/render/detail/Programs.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace engine::render {
namespace {

constexpr double kCaretBlinkSeconds = 0.53;  // on, then off, as long again
constexpr float kCaretWidth = 2;             // canvas units

// Maps fractions of an item's rectangle to its corners (which may be turned or in the world).
struct RectBasis {
  // Corner 0 is the origin, corner 3 ends the x edge and corner 1 the y edge. Corner 2 is not
  // read, so the rectangle is taken to be a parallelogram.
  Vec3 origin, x, y;
  explicit RectBasis(const ui::DrawItem& item)
      : origin(item.corners[0]),
        x(item.corners[3] - item.corners[0]),
        y(item.corners[1] - item.corners[0]) {}
  // Fractions outside 0..1 are extrapolated, which lets overflowing text run past its rectangle in
  // the same plane.
  Vec3 At(float fx, float fy) const { return origin + x * fx + y * fy; }
};

void AddFraction(QuadBatch& quads, GLuint texture, const RectBasis& basis, Vec2 min, Vec2 max,
                 Vec2 uvAtMin, Vec2 uvAtMax, const Vec4& color) {
  // Goes lower left, upper left, upper right, lower right; `uvs` must keep the same order or the
  // picture is twisted.
  const Vec3 corners[4] = {basis.At(min.x, min.y), basis.At(min.x, max.y), basis.At(max.x, max.y),
                           basis.At(max.x, min.y)};
  const Vec2 uvs[4] = {{uvAtMin.x, uvAtMin.y},
                       {uvAtMin.x, uvAtMax.y},
                       {uvAtMax.x, uvAtMax.y},
                       {uvAtMax.x, uvAtMin.y}};
  quads.Add(texture, corners, uvs, color);
}

}  // namespace

UiRenderer::UiRenderer(const detail::Programs& programs, TextureCache& textures,
                       const FontTextures& fonts)
    : programs(programs), textures(textures), fonts(fonts) {}

void UiRenderer::Collect(World& world, double realTime, RenderStats& stats) {
  // Cleared before the early return, so a world without a UI draws nothing instead of the last
  // list.
  items.clear();
  caretText = nullptr;
  const ui::UISystem* ui = world.FindSystem<ui::UISystem>();
  if (!ui) return;
  ui->CollectDrawList(items);
  stats.uiItems += items.size();
  // One blink lasts 1.06 s with the caret on for the first half: at 1.2 s the remainder is 0.14,
  // so it shows.
  if (const ui::InputField* field = ui->FocusedInputField())
    if (std::fmod(realTime, 2 * kCaretBlinkSeconds) < kCaretBlinkSeconds)
      caretText = field->textComponent.Get();
}

void UiRenderer::AddImage(const ui::DrawItem& item) {
  const ui::Image& image = *item.image;
  const Sprite* sprite = textures.SpriteOf(image);
  Vec2 min(0.0f), max(1.0f);
  image.FilledRegion(min, max);
  Vec2 frameMin(0.0f), frameMax(1.0f);  // where the whole picture lies in the rectangle
  if (sprite && image.preserveAspect && item.size.x > 0 && item.size.y > 0) {
    const float pictureAspect = float(sprite->Width()) / float(sprite->Height());
    const float rectAspect = item.size.x / item.size.y;
    // The picture is wider than the rectangle: it keeps the full width and is centred in height. A
    // 2:1 picture in a square gets h = 0.5 and spans y 0.25 to 0.75.
    if (pictureAspect > rectAspect) {
      const float h = rectAspect / pictureAspect;
      frameMin.y = (1 - h) / 2, frameMax.y = (1 + h) / 2;
    } else {
      const float w = pictureAspect / rectAspect;
      frameMin.x = (1 - w) / 2, frameMax.x = (1 + w) / 2;
    }
  }
  // The filled part is a part of the picture's frame.
  const Vec2 drawMin = frameMin + (frameMax - frameMin) * min;
  // The fill is scaled into the frame while the bitmap coordinates keep the unscaled min and max,
  // so a partly filled picture is cut, not squeezed. With a frame of x 0.25 to 0.75, a fill up to
  // 0.5 ends at 0.5.
  const Vec2 drawMax = frameMin + (frameMax - frameMin) * max;
  // An empty fill leaves before ForSprite, so it neither uploads a texture nor marks one as used.
  if (drawMax.x <= drawMin.x || drawMax.y <= drawMin.y) return;
  const GLuint texture = sprite ? textures.ForSprite(*sprite) : textures.White();
  // Picture rows run top down: v = 0 at the top of the rectangle.
  AddFraction(quads, texture, RectBasis(item), drawMin, drawMax, Vec2(min.x, 1 - min.y),
              Vec2(max.x, 1 - max.y), item.color.ToVec4());
}

void UiRenderer::AddText(const ui::DrawItem& item) {
  const ui::Text& text = *item.text;
  const FontAtlas* font = fonts.Face(text.bold);
  // The size is divided by below. Written as negated comparisons, the tests also turn away NaN.
  if (!font || !(item.size.x > 1e-4f) || !(item.size.y > 1e-4f)) return;
  const bool caret = caretText == &text;
  // An empty text with the caret is still laid out, because the layout gives the caret's place and
  // height.
  if (text.DisplayText().empty() && !caret) return;
  TextLayoutInput in;
  in.text = text.DisplayText();
  in.runs = text.ColorRuns();
  in.color = item.color.ToVec4();
  in.fontSize = text.fontSize;
  in.size = item.size;
  in.alignment = text.alignment;
  in.wordWrap = text.wordWrap;
  in.overflow = text.overflow;
  in.maxVisible = text.VisibleCharacterCount();
  layout.Layout(*font, in, laid);
  const RectBasis basis(item);
  // The layout works in canvas units from the lower-left corner; in a rectangle 200 wide, x = 50
  // becomes 0.25.
  const Vec2 toFraction(1 / item.size.x, 1 / item.size.y);
  const GLuint texture = fonts.Texture(text.bold);
  for (const LaidGlyph& g : laid.glyphs)
    AddFraction(quads, texture, basis, g.min * toFraction, g.max * toFraction, g.uvMin, g.uvMax,
                g.color);
  if (caret) {
    // The caret takes the item's own colour, not that of a colour run, and the white texture
    // leaves that colour unchanged.
    const Vec2 min = laid.caret * toFraction;
    const Vec2 max = (laid.caret + Vec2(kCaretWidth, laid.caretHeight)) * toFraction;
    AddFraction(quads, textures.White(), basis, min, max, Vec2(0.0f), Vec2(1.0f), in.color);
  }
}

void UiRenderer::AddItem(const ui::DrawItem& item) {
  if (item.image) AddImage(item);
  if (item.text) AddText(item);
}

void UiRenderer::Draw(const Mat4& matrix, bool worldSpace, RenderStats& stats) {
  quads.Clear();
  for (const ui::DrawItem& item : items)
    if ((item.renderMode == ui::RenderMode::WorldSpace) == worldSpace) AddItem(item);
  // Leaves before any GL state is touched.
  if (quads.Empty()) return;
  const detail::QuadProgram& p = programs.quad;
  p.program.Use();
  glUniformMatrix4fv(p.matrix, 1, GL_FALSE, glm::value_ptr(matrix));
  glUniform1i(p.texture, 0);
  // The third component switches fog off, so the shader does not use the camera position or fog
  // colour and neither is set here.
  glUniform3f(p.fog, 0, 1, 0);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // A turned canvas may show its back or have its winding reversed; culling would make it vanish.
  glDisable(GL_CULL_FACE);
  // Quads of a canvas share a plane, so list order decides what covers what. World-space quads are
  // still tested against the scene's depth, but write none.
  glDepthMask(GL_FALSE);
  if (worldSpace) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  stats.drawCalls += quads.Draw();
  stats.quads += quads.QuadCount();
  // Depth writes must come back on, since the mask also blocks clearing the depth buffer.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void UiRenderer::DrawWorldSpace(const Mat4& viewProjection, RenderStats& stats) {
  Draw(viewProjection, true, stats);
}

void UiRenderer::DrawOverlay(Vec2 screenSize, RenderStats& stats) {
  // One unit is one pixel with y up. The lower bound of 1 avoids a division by zero in the
  // projection for an empty target.
  const Mat4 pixels =
      glm::ortho(0.0f, std::max(screenSize.x, 1.0f), 0.0f, std::max(screenSize.y, 1.0f));
  Draw(pixels, false, stats);
}

}  // namespace engine::render
