#pragma once
// The few GL states the renderer changes per draw, cached so each is set only when it changes.
#include "platform/render/gl.h"

namespace hf {

enum class BlendMode : uint8_t { Opaque, Alpha, Additive };

class GlState {
 public:
  // Forget what is set (another pass or library may have changed it).
  void Invalidate() {
    blend_ = depthWrite_ = cull_ = offset_ = depthTest_ = -1;
    program_ = texture_ = ~0u;
  }

  void Blend(BlendMode m) {
    if (int(m) == blend_) return;
    blend_ = int(m);
    if (m == BlendMode::Opaque) {
      glDisable(GL_BLEND);
      return;
    }
    glEnable(GL_BLEND);
    // The destination alpha stays 1: the page behind a WebGL canvas must never show through.
    glBlendFuncSeparate(GL_SRC_ALPHA, m == BlendMode::Alpha ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE,
                        GL_ZERO, GL_ONE);
  }
  void DepthWrite(bool on) {
    Toggle(depthWrite_, on, [](bool b) { glDepthMask(b ? GL_TRUE : GL_FALSE); });
  }
  void DepthTest(bool on) {
    Toggle(depthTest_, on, [](bool b) { b ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST); });
  }
  void Cull(bool on) {
    Toggle(cull_, on, [](bool b) { b ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE); });
  }
  // Pulls decals (the shadow discs on the floor) towards the camera so they never flicker.
  void Offset(bool on) {
    Toggle(offset_, on, [](bool b) {
      if (b) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -4.0f);
      } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
      }
    });
  }
  bool UseProgram(GLuint p) {
    if (p == program_) return false;
    program_ = p;
    glUseProgram(p);
    return true;
  }
  void BindTexture(GLuint t) {
    if (t == texture_) return;
    texture_ = t;
    glBindTexture(GL_TEXTURE_2D, t);
  }

 private:
  template <class F>
  static void Toggle(int& cached, bool on, F apply) {
    if (cached == int(on)) return;
    cached = int(on);
    apply(on);
  }
  int blend_ = -1, depthWrite_ = -1, cull_ = -1, offset_ = -1, depthTest_ = -1;
  GLuint program_ = ~0u, texture_ = ~0u;
};

}  // namespace hf
