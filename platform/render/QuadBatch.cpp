/*
 * Collects textured, coloured quads on the CPU and draws them with one call per run of equal
 * textures. Add appends four vertices and extends or opens a run; Draw uploads the vertices, grows
 * the shared index buffer if needed and walks the runs in the order they were added. Draw leaves
 * the quads in place, so Clear has to come before the next set.
 */
#include "platform/render/QuadBatch.h"

#include <cstddef>

#include "platform/render/detail/Shaders.h"

namespace engine::render {

QuadBatch::QuadBatch()
    : vao(MakeVertexArray()), vertexBuffer(MakeBuffer()), indexBuffer(MakeBuffer()) {
  glBindVertexArray(vao.Get());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer.Get());
  // The vertex array records this element buffer binding, so Draw gets it back by binding vao
  // alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer.Get());
  const GLsizei stride = sizeof(QuadVertex);
  glEnableVertexAttribArray(shaders::kQuadPosition);
  glVertexAttribPointer(shaders::kQuadPosition, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(QuadVertex, position)));
  glEnableVertexAttribArray(shaders::kQuadUv);
  glVertexAttribPointer(shaders::kQuadUv, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
  glEnableVertexAttribArray(shaders::kQuadColor);
  glVertexAttribPointer(shaders::kQuadColor, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(QuadVertex, color)));
  glBindVertexArray(0);
}

void QuadBatch::Clear() {
  vertices.clear();
  runs.clear();
}

void QuadBatch::Add(GLuint texture, const Vec3 (&corners)[4], const Vec2 (&uvs)[4],
                    const Vec4& color) {
  const size_t quad = vertices.size() / 4;
  // Only the last run is extended, which keeps the drawing order: textures A, A, B, A make three
  // runs, not two.
  if (runs.empty() || runs.back().texture != texture) runs.push_back({texture, quad, 0});
  ++runs.back().quadCount;
  for (int i = 0; i < 4; ++i) vertices.push_back({corners[i], uvs[i], color});
}

void QuadBatch::AddRect(GLuint texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax,
                        const Vec4& color) {
  const Vec3 corners[4] = {
      {min.x, min.y, 0}, {min.x, max.y, 0}, {max.x, max.y, 0}, {max.x, min.y, 0}};
  const Vec2 uvs[4] = {
      {uvMin.x, uvMin.y}, {uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}};
  Add(texture, corners, uvs, color);
}

// Indices follow the same pattern for every quad, so they are rebuilt only when more quads come
// than ever before. Capacity doubles from 256: 300 quads give 512, or 3072 indices.
void QuadBatch::EnsureIndices(size_t quads) {
  if (quads <= indexQuads) return;
  size_t capacity = indexQuads ? indexQuads : 256;
  while (capacity < quads) capacity *= 2;
  indices.resize(capacity * 6);
  for (size_t q = 0; q < capacity; ++q) {
    const uint32_t v = uint32_t(q * 4);
    uint32_t* i = &indices[q * 6];
    // Splits corners 0 to 3 into triangles 0, 1, 2 and 0, 2, 3, so corners must be given in order
    // around the quad.
    i[0] = v, i[1] = v + 1, i[2] = v + 2, i[3] = v, i[4] = v + 2, i[5] = v + 3;
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer.Get());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  indexQuads = capacity;
}

int QuadBatch::Draw() {
  if (vertices.empty()) return 0;
  glBindVertexArray(vao.Get());
  // Must follow the binding of vao, because it binds the element buffer, and that would otherwise
  // alter whichever vertex array was current.
  EnsureIndices(vertices.size() / 4);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer.Get());
  // Orphaning the old storage lets the driver keep drawing from it while this frame's arrives.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(QuadVertex)), nullptr,
               GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vertices.size() * sizeof(QuadVertex)),
                  vertices.data());
  glActiveTexture(GL_TEXTURE0);
  for (const Run& run : runs) {
    glBindTexture(GL_TEXTURE_2D, run.texture);
    // The last argument is a byte offset into the index buffer: a run starting at quad 2 begins at
    // 2 * 6 * 4 = 48.
    glDrawElements(GL_TRIANGLES, GLsizei(run.quadCount * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(run.firstQuad * 6 * sizeof(uint32_t)));
  }
  glBindVertexArray(0);
  return int(runs.size());
}

}  // namespace engine::render
