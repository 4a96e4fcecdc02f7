#pragma once
// Inside the renderer: the GL resources and the per-camera draw lists. Shared by the files
// that collect and draw them.
#include <vector>

#include "platform/graphics/material.h"
#include "platform/render/cloth_meshes.h"
#include "platform/render/gl_state.h"
#include "platform/render/gpu_cache.h"
#include "platform/render/renderer.h"
#include "platform/render/shader_program.h"
#include "platform/render/sprite_batch.h"
#include "platform/text/text_layout.h"

namespace hf {

class MeshRenderer;

// What one camera sees this frame.
struct CameraFrame {
  Mat4 viewProj{1.0f};
  Vec3 eye{0}, forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
  float aspect = 1;
};

struct DrawItem {
  enum class Kind : uint8_t { Mesh, Sprites } kind = Kind::Mesh;
  BlendMode blend = BlendMode::Opaque;
  bool lit = false;
  bool doubleSided = false;
  bool decal = false;
  bool fog = true;
  bool overlay = false;  // drawn with the overlay matrix, no depth test
  int queue = 0, order = 0;
  float depth = 0;
  uint32_t seq = 0;  // collection order: ties keep it
  const MeshRenderer* renderer = nullptr;
  const Material* material = nullptr;
  GLuint texture = 0;
  uint32_t firstQuad = 0, quadCount = 0;
};

struct MeshUniforms {
  GLint model, viewProj, normalMatrix, eye, forward, tex, color, lit, lightDir, lightColor, ambient, fogMode,
      fogColor, fogRange;
};
struct SpriteUniforms {
  GLint viewProj, eye, forward, tex, fogMode, fogColor, fogRange;
};

struct Renderer::Impl {
  GpuCache cache;
  SpriteBatch sprites;
  ClothMeshes cloths;
  ShaderProgram meshProgram, spriteProgram;
  MeshUniforms mu{};
  SpriteUniforms su{};
  GlState gl;
  std::vector<class Camera*> cameras;
  std::vector<DrawItem> opaque, blended;
  TextLayout textLayout;
  uint64_t frame = 0;
  RenderStats* stats = nullptr;
  const RenderSettings* settings = nullptr;
  Mat4 overlayViewProj{1.0f};
  bool spriteOverlay = false;  // which matrix the sprite program holds

  void DrawCamera(Engine& engine, Camera& cam, int width, int height);
  void Collect(Engine& engine, const CameraFrame& f);
  void DrawList(std::vector<DrawItem>& items, const CameraFrame& f);
  void DrawMesh(const DrawItem& item, const CameraFrame& f);
  void DrawSprites(const DrawItem& item, const CameraFrame& f);
  void SetFog(GLint mode, GLint color, GLint range, bool on, BlendMode blend);
};

}  // namespace hf
