#pragma once
// The renderer of a world: one frame is the 3-D scene through the main camera (sky, ground,
// primitives, shadows, effects, outlines, world-space UI) and then the overlay UI, drawn into a
// frame buffer of its own the size of the target. Present copies it to the window; ReadPixels
// reads it back at any time, so screenshots never depend on the window's buffers.
//
// Needs a current OpenGL 3.3 core context for its whole life.

#include <memory>
#include <string>

#include "platform/render/FrameScene.h"
#include "platform/render/GlHandle.h"
#include "platform/render/RenderStats.h"
#include "platform/render/RgbaImage.h"
#include "platform/render/SceneCollector.h"

namespace engine {
class World;
}

namespace engine::render {

class FontTextures;
class SceneRenderer;
class TextureCache;
class UiRenderer;
namespace detail {
struct Programs;
}

class Renderer {
 public:
  // Nothing, with `error`, when the context lacks what the renderer needs.
  static std::unique_ptr<Renderer> Create(std::string& error);
  ~Renderer();

  // Draws the world as it stands now into the frame buffer, `width` x `height` pixels. The UI is
  // laid out for the screen size (ui::Screen), which the window keeps equal to the target's.
  void Render(World& world, int width, int height);
  // Copies the last frame to the default frame buffer of the current context, scaled to fit.
  void Present(int windowWidth, int windowHeight) const;
  RgbaImage ReadPixels() const;  // the last frame

  const RenderStats& Stats() const { return stats; }
  const FrameScene& LastScene() const { return scene; }
  int Width() const { return width; }
  int Height() const { return height; }

 private:
  Renderer();
  void Resize(int width, int height);

  std::unique_ptr<detail::Programs> programs;
  std::unique_ptr<TextureCache> textures;
  std::unique_ptr<FontTextures> fonts;
  std::unique_ptr<SceneRenderer> sceneRenderer;
  std::unique_ptr<UiRenderer> uiRenderer;
  SceneCollector collector;
  FrameScene scene;
  RenderStats stats;
  GlFramebuffer framebuffer;
  GlRenderbuffer colorBuffer, depthBuffer;
  int width = 0, height = 0;
};

}  // namespace engine::render
