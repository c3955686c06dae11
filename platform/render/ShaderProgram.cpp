/*
 * Compiles a vertex and a fragment shader from source, links them into one program and hands it
 * back, or reports why it could not. Build runs both compiles before it creates the program, and
 * each failing step fills the caller's error string and returns an empty ShaderProgram. A GL
 * context must be current on the calling thread.
 */
#include "platform/render/ShaderProgram.h"

#include <vector>

namespace engine::render {
namespace {

GLuint Compile(GLenum stage, const char* source, std::string& log) {
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating zero and is 0 when there is no log, so at least
    // one zeroed byte keeps the text a valid empty string.
    std::vector<char> text(size_t(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    log = text.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ShaderProgram ShaderProgram::Build(std::string_view name, const char* vertexSource,
                                   const char* fragmentSource, std::string& error) {
  std::string log;
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
  if (!vs) {
    error = std::string(name) + " vertex shader: " + log;
    return {};
  }
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
  if (!fs) {
    glDeleteShader(vs);
    error = std::string(name) + " fragment shader: " + log;
    return {};
  }
  GlProgram program(glCreateProgram());
  glAttachShader(program.Get(), vs);
  glAttachShader(program.Get(), fs);
  glLinkProgram(program.Get());
  // Still attached, the shaders are only flagged for deletion here; GL frees them together with
  // the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program.Get(), GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program.Get(), GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(size_t(std::max(length, 1)));
    glGetProgramInfoLog(program.Get(), length, nullptr, text.data());
    error = std::string(name) + " program: " + text.data();
    return {};
  }
  ShaderProgram result;
  result.program = std::move(program);
  return result;
}

GLint ShaderProgram::Uniform(const char* uniformName) const {
  return glGetUniformLocation(program.Get(), uniformName);
}

}  // namespace engine::render
