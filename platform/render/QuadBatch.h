#pragma once
// Textured, coloured quads gathered on the CPU and drawn in as few calls as the textures allow:
// consecutive quads with the same texture share one draw. Used for the UI, sprites, labels,
// particles and blob shadows. Keeps its buffers from frame to frame.

#include <vector>

#include "platform/math/Types.h"
#include "platform/render/GlHandle.h"

namespace engine::render {

class ShaderProgram;

struct QuadVertex {
  Vec3 position{0.0f};
  Vec2 uv{0.0f};
  Vec4 color{1.0f};
};

class QuadBatch {
 public:
  QuadBatch();

  void Clear();
  // Corners in order around the quad (lower-left, upper-left, upper-right, lower-right for an
  // upright one) with their texture coordinates.
  void Add(GLuint texture, const Vec3 (&corners)[4], const Vec2 (&uvs)[4], const Vec4& color);
  // An axis-aligned quad in the plane z = 0 (screen pixels), uvMin at `min`.
  void AddRect(GLuint texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, const Vec4& color);
  bool Empty() const { return vertices.empty(); }
  size_t QuadCount() const { return vertices.size() / 4; }

  // Draws everything added since Clear with `program` (already in use, matrix and fog set).
  // Returns the number of draw calls.
  int Draw();

 private:
  struct Run {
    GLuint texture;
    size_t firstQuad, quadCount;
  };
  void EnsureIndices(size_t quads);

  std::vector<QuadVertex> vertices;
  std::vector<Run> runs;
  std::vector<uint32_t> indices;
  size_t indexQuads = 0;
  GlVertexArray vao;
  GlBuffer vertexBuffer, indexBuffer;
};

}  // namespace engine::render
