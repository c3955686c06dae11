/*
 * Takes a frame from world to picture: the scene and the UI are first gathered into lists on the
 * CPU, then drawn into an off-screen frame buffer, which Present and ReadPixels later read. Create
 * makes the shader programs, caches and sub-renderers that Render uses. Render calls Resize before
 * drawing, so the frame buffer exists and fits. Until the first Render there is no frame buffer:
 * Present does nothing and ReadPixels returns an empty picture.
 */
#include "platform/render/Renderer.h"

#include <malloc.h>

#include <chrono>

#include "platform/engine/World.h"
#include "platform/render/FontTextures.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/TextureCache.h"
#include "platform/render/UiRenderer.h"
#include "platform/render/detail/Programs.h"
#include "platform/ui/Screen.h"

namespace engine::render {
namespace {

double Seconds(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// The software GL driver shades each draw's vertices into buffers it takes from the heap and
// frees again; with the C library's default, the freed top of the heap goes back to the system
// at once, so every frame grows it anew and pays a page fault per page of vertices (half the
// drawing thread's time with the whole family in view). Keeping up to this much free at the top
// lets the next frame reuse it.
constexpr int kKeptFreeHeapBytes = 64 << 20;

}  // namespace

Renderer::Renderer() = default;

// epoxy gives the version as major times ten plus minor, so 3.3 is 33 and a context offering 31 is
// refused as "3.1". programs, textures and fonts are made first because both sub-renderers take
// references to them.
std::unique_ptr<Renderer> Renderer::Create(std::string& error) {
  if (epoxy_gl_version() < 33)
    return error = "OpenGL 3.3 is needed; this context offers " +
                   std::to_string(epoxy_gl_version() / 10) + "." +
                   std::to_string(epoxy_gl_version() % 10),
           nullptr;
  mallopt(M_TRIM_THRESHOLD, kKeptFreeHeapBytes);
  std::unique_ptr<Renderer> r(new Renderer());
  r->programs = std::make_unique<detail::Programs>();
  if (!r->programs->Build(error)) return nullptr;
  r->textures = std::make_unique<TextureCache>();
  r->fonts = std::make_unique<FontTextures>();
  r->sceneRenderer = std::make_unique<SceneRenderer>(*r->programs, *r->textures, *r->fonts);
  r->uiRenderer = std::make_unique<UiRenderer>(*r->programs, *r->textures, *r->fonts);
  return r;
}

Renderer::~Renderer() = default;

// Returns early while the size is unchanged, so ordinary frames keep their storage. The GL names
// are made once; a new size gives the same renderbuffers new storage, and their old contents are
// lost.
void Renderer::Resize(int w, int h) {
  if (w == width && h == height && framebuffer) return;
  width = w, height = h;
  if (!framebuffer) {
    GLuint names[2] = {0, 0};
    glGenFramebuffers(1, names);
    framebuffer = GlFramebuffer(names[0]);
    glGenRenderbuffers(2, names);
    colorBuffer = GlRenderbuffer(names[0]);
    depthBuffer = GlRenderbuffer(names[1]);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer.Get());
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer.Get());
  // Depth and stencil share one buffer; the outline pass needs the stencil part.
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.Get());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                            colorBuffer.Get());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            depthBuffer.Get());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::Render(World& world, int w, int h) {
  stats.Clear();
  // A size of 0 becomes 1, which keeps the aspect ratio below from dividing by zero.
  w = std::max(w, 1), h = std::max(h, 1);
  Resize(w, h);
  const auto start = std::chrono::steady_clock::now();
  collector.Collect(world, float(w) / float(h), scene);
  uiRenderer->Collect(world, world.GetTime().unscaledTime, stats);
  stats.collectSeconds = Seconds(start);

  const auto submit = std::chrono::steady_clock::now();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.Get());
  glViewport(0, 0, w, h);
  // glClear obeys the write masks, so a mask left off by earlier drawing would keep old pixels or
  // depth in place.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClearDepth(1);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  const Vec2 viewport{float(w), float(h)};
  sceneRenderer->DrawOpaque(scene, stats);
  // Drawn once the opaque scene is complete and before the transparent things that blend over it.
  if (scene.camera.valid) uiRenderer->DrawWorldSpace(scene.camera.viewProjection, stats);
  sceneRenderer->DrawTransparent(scene, viewport, stats);
  uiRenderer->DrawOverlay(Vec2(float(ui::Screen::Width()), float(ui::Screen::Height())), stats);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  textures->EndFrame();
  stats.submitSeconds = Seconds(submit);
}

void Renderer::Present(int windowWidth, int windowHeight) const {
  if (!framebuffer) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer.Get());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, windowWidth, windowHeight);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // The source is the whole last frame, so a window of another shape stretches the picture.
  glBlitFramebuffer(0, 0, width, height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                    GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

RgbaImage Renderer::ReadPixels() const {
  RgbaImage image;
  if (!framebuffer) return image;
  image.width = width, image.height = height;
  image.pixels.resize(size_t(width) * size_t(height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer.Get());
  // Rows are packed without padding, which matches the buffer size computed above.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL reads bottom up; pictures run top down. Alpha is meaningless after blending: opaque.
  const size_t row = size_t(width) * 4;
  // With height 5, rows 0 and 1 trade places with rows 4 and 3, and the middle row 2 stays.
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(image.pixels.begin() + long(size_t(y) * row),
                     image.pixels.begin() + long(size_t(y + 1) * row),
                     image.pixels.begin() + long(size_t(height - 1 - y) * row));
  for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return image;
}

}  // namespace engine::render
