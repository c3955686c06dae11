#pragma once
// Owning OpenGL object names: deleted with their owner, movable, never copied. They must die
// while the context that made them is current.

#include <epoxy/gl.h>

#include <utility>

namespace engine::render {

template <void (*Delete)(GLuint)>
class GlName {
 public:
  GlName() = default;
  explicit GlName(GLuint name) : name(name) {}
  ~GlName() { Reset(); }
  GlName(GlName&& other) noexcept : name(std::exchange(other.name, 0)) {}
  GlName& operator=(GlName&& other) noexcept {
    if (this != &other) {
      Reset();
      name = std::exchange(other.name, 0);
    }
    return *this;
  }
  GlName(const GlName&) = delete;
  GlName& operator=(const GlName&) = delete;

  GLuint Get() const { return name; }
  explicit operator bool() const { return name != 0; }
  void Reset() {
    if (name) Delete(name);
    name = 0;
  }

 private:
  GLuint name = 0;
};

namespace detail {
inline void DeleteBuffer(GLuint n) {
  glDeleteBuffers(1, &n);
}
inline void DeleteVertexArray(GLuint n) {
  glDeleteVertexArrays(1, &n);
}
inline void DeleteTexture(GLuint n) {
  glDeleteTextures(1, &n);
}
inline void DeleteFramebuffer(GLuint n) {
  glDeleteFramebuffers(1, &n);
}
inline void DeleteRenderbuffer(GLuint n) {
  glDeleteRenderbuffers(1, &n);
}
inline void DeleteProgram(GLuint n) {
  glDeleteProgram(n);
}
}  // namespace detail

using GlBuffer = GlName<detail::DeleteBuffer>;
using GlVertexArray = GlName<detail::DeleteVertexArray>;
using GlTexture = GlName<detail::DeleteTexture>;
using GlFramebuffer = GlName<detail::DeleteFramebuffer>;
using GlRenderbuffer = GlName<detail::DeleteRenderbuffer>;
using GlProgram = GlName<detail::DeleteProgram>;

inline GlBuffer MakeBuffer() {
  GLuint n = 0;
  glGenBuffers(1, &n);
  return GlBuffer(n);
}
inline GlVertexArray MakeVertexArray() {
  GLuint n = 0;
  glGenVertexArrays(1, &n);
  return GlVertexArray(n);
}
inline GlTexture MakeTexture() {
  GLuint n = 0;
  glGenTextures(1, &n);
  return GlTexture(n);
}

// An RGBA8 texture from pixels whose rows run top to bottom; linear filtering with mipmaps,
// clamped at the edges.
GlTexture MakeRgbaTexture(int width, int height, const unsigned char* rgba);

}  // namespace engine::render
