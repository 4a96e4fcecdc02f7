/*
 * Turns a vertex and a fragment source into one linked GL program, held in program_ until Release
 * or the next Build. Build compiles each stage, links them and leaves program_ at 0 on failure, so
 * Uniform then answers -1 and Build can be tried again.
 */
#include "platform/render/shader_program.h"

#include <vector>

namespace hf {

namespace {

GLuint Compile(GLenum type, const char* source, const char* name, std::string* error) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok) return s;
  GLint len = 0;
  glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
  // One char at least: with an empty log, data() still points at a zero-ended string.
  std::vector<char> log(size_t(len > 1 ? len : 1), 0);
  glGetShaderInfoLog(s, GLsizei(log.size()), nullptr, log.data());
  if (error)
    *error = std::string("shader ") + name +
             (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
             " does not compile: " + log.data();
  glDeleteShader(s);
  return 0;
}

}  // namespace

ShaderProgram::~ShaderProgram() { Release(); }

void ShaderProgram::Release() {
  if (program_) glDeleteProgram(program_);
  program_ = 0;
}

bool ShaderProgram::Build(const char* name, const char* vs, const char* fs, std::string* error) {
  // The old program goes first, so a failed rebuild leaves none.
  Release();
  GLuint v = Compile(GL_VERTEX_SHADER, vs, name, error);
  if (!v) return false;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, name, error);
  if (!f) {
    glDeleteShader(v);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, v);
  glAttachShader(program_, f);
  glLinkProgram(program_);
  // Still attached, the shaders are only marked here; GL frees them along with the program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok) return true;
  char log[1024] = {0};
  glGetProgramInfoLog(program_, sizeof log, nullptr, log);
  if (error) *error = std::string("shader ") + name + " does not link: " + log;
  Release();
  return false;
}

GLint ShaderProgram::Uniform(const char* name) const {
  return program_ ? glGetUniformLocation(program_, name) : -1;
}

}  // namespace hf
