#pragma once
// A linked GLSL ES 3.00 program and the uniform locations the renderer asks for by name once.
#include <string>

#include "platform/render/gl.h"

namespace hf {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; false with the driver's log in `error`. Attribute locations are the
  // shader's own (layout qualifiers).
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource,
             std::string* error);
  void Release();
  GLuint id() const { return program_; }
  GLint Uniform(const char* name) const;  // -1 when the program has none by that name

 private:
  GLuint program_ = 0;
};

}  // namespace hf
