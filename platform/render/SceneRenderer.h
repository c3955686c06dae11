#pragma once
// Draws a FrameScene with OpenGL: the primitives (one instanced draw per mesh), the heightfield
// grounds and the sky behind them, blob shadows, then everything see-through (transparent
// primitives, particles, sprites, labels) and the outlines. The caller binds the target and sets
// the viewport; world-space UI goes between DrawOpaque and DrawTransparent. Without a camera
// nothing is drawn (the target stays as cleared, black).

#include <array>
#include <memory>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/render/FrameScene.h"
#include "platform/render/GlHandle.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/RenderStats.h"
#include "platform/render/TerrainMesh.h"
#include "platform/render/TextLayout.h"

namespace engine::render {

class FontTextures;
class TextureCache;
namespace detail {
struct Programs;
}

class SceneRenderer {
 public:
  SceneRenderer(const detail::Programs& programs, TextureCache& textures,
                const FontTextures& fonts);
  ~SceneRenderer();

  void DrawOpaque(const FrameScene& scene, RenderStats& stats);
  void DrawTransparent(const FrameScene& scene, Vec2 viewport, RenderStats& stats);

  // The sky's colours for this lighting (straight up, at the horizon, below it).
  struct SkyColors {
    Vec3 zenith, horizon, below;
  };
  static SkyColors SkyColorsFor(const Lighting& lighting);

 private:
  struct GpuMesh;
  struct GpuTerrain {
    Handle ground;
    uint64_t fingerprint = 0;
    GlVertexArray vao;
    GlBuffer vertices, indices;
    GLsizei indexCount = 0;
    bool used = false;
  };
  struct OutlineVertex {
    Mat4 model;
    Vec4 color;
    float width;
  };

  GpuMesh& Mesh(int meshId);
  void SetMeshUniforms(const FrameScene& scene);
  void DrawSky(const FrameScene& scene, RenderStats& stats);
  void DrawTerrain(const FrameScene& scene, RenderStats& stats);
  void DrawInstances(const std::array<std::vector<MeshInstance>, kMeshIdCount>& lists,
                     RenderStats& stats);
  void DrawShadows(const FrameScene& scene, RenderStats& stats);
  void DrawBillboards(const FrameScene& scene, RenderStats& stats);
  void DrawOutlines(const FrameScene& scene, Vec2 viewport, RenderStats& stats);
  void DrawOutlineRun(size_t first, size_t count, RenderStats& stats);
  void UseQuadProgram(const FrameScene& scene, bool fog);

  const detail::Programs& programs;
  TextureCache& textures;
  const FontTextures& fonts;
  std::array<std::unique_ptr<GpuMesh>, kMeshIdCount> meshes;
  GlBuffer instanceBuffer, outlineBuffer;
  size_t instanceCapacity = 0, outlineCapacity = 0;
  std::vector<MeshInstance> staging;
  std::vector<OutlineInstance> sortedOutlines;
  std::vector<OutlineVertex> outlineStaging;
  std::vector<GpuTerrain> terrains;
  TerrainMeshData terrainScratch;
  QuadBatch quads;
  TextLayout layout;
  TextLayoutResult laid;
};

}  // namespace engine::render
