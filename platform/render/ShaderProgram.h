#pragma once
// A linked GLSL program, and the uniform locations its users look up once after linking.

#include <string>
#include <string_view>

#include "platform/render/GlHandle.h"

namespace engine::render {

class ShaderProgram {
 public:
  // Empty, with `error` naming the program and the compiler's message, when it does not build.
  static ShaderProgram Build(std::string_view name, const char* vertexSource,
                             const char* fragmentSource, std::string& error);

  bool Valid() const { return bool(program); }
  GLuint Id() const { return program.Get(); }
  GLint Uniform(const char* uniformName) const;  // -1 when the program has no such uniform
  void Use() const { glUseProgram(program.Get()); }

 private:
  GlProgram program;
};

}  // namespace engine::render
