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
#include "platform/ui/ui_draw_list.h"

namespace hf {

class MeshRenderer;

// What one camera sees this frame.
struct CameraFrame {
  Mat4 viewProj{1.0f};
  Vec3 eye{0}, forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
  float aspect = 1;
};

struct DrawItem {
  enum class Kind : uint8_t { Mesh, Sprites, Canvas } kind = Kind::Mesh;
  BlendMode blend = BlendMode::Opaque;
  bool lit = false;
  bool doubleSided = false;
  bool decal = false;
  bool fog = true;
  int queue = 0, order = 0;
  float depth = 0;
  uint32_t seq = 0;  // collection order: ties keep it
  const MeshRenderer* renderer = nullptr;
  const Material* material = nullptr;
  GLuint texture = 0;
  uint32_t firstQuad = 0, quadCount = 0;
  uint32_t canvasPlan = 0;  // Canvas: index into canvasPlans
};

// A stretch of one canvas drawn with one texture and one clip, or one 3D model.
struct UiRun {
  uint32_t firstQuad = 0, quadCount = 0;
  GLuint texture = 0;
  bool scissor = false;
  GLint sx = 0, sy = 0;
  GLsizei sw = 0, sh = 0;
  const UiDrawItem* model = nullptr;
};

// One canvas of this pass: its runs, the matrix that puts its quads on its plane, and the
// window depth of that plane (1 for a canvas over everything).
struct CanvasPlan {
  uint32_t canvas = 0;  // index into the draw list's canvases
  uint32_t firstRun = 0, runCount = 0;
  Mat4 viewProj{1.0f};
  float planeDepth = 0;
  bool depthTested = false;
};

// How a material's shader draws: blending, lighting, and whether it lies on a surface.
void ClassifyShader(ShaderKind k, DrawItem& item);

struct MeshUniforms {
  GLint model, viewProj, normalMatrix, eye, forward, tex, color, lit, lightDir, lightColor, ambient,
      fogMode, fogColor, fogRange, emission, specular, viewDir;
};

// A material's own light and highlight; the locked look of the shop shows neither.
void SetSurface(const MeshUniforms& mu, const Material& mat);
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
  UiDrawList ui;
  std::vector<UiRun> uiRuns;
  std::vector<CanvasPlan> canvasPlans;
  TextLayout textLayout;
  std::vector<std::pair<float, uint32_t>> particleOrder;
  uint64_t frame = 0;
  bool reportedGlError = false;
  Engine* engine = nullptr;
  RenderStats* stats = nullptr;
  const RenderSettings* settings = nullptr;

  void DrawCamera(Engine& engine, Camera& cam, int width, int height);
  void Collect(Engine& engine, const CameraFrame& f);
  void DrawList(std::vector<DrawItem>& items, const CameraFrame& f);
  void DrawMesh(const DrawItem& item, const CameraFrame& f);
  void DrawSprites(const DrawItem& item, const CameraFrame& f);
  void SetFog(GLint mode, GLint color, GLint range, bool on, BlendMode blend);
  // Canvases (canvas_pass.cpp).
  void PrepareCanvases(int width, int height);
  // Appends the camera's canvases (nullptr: the overlays) as runs, and as items of the
  // see-through list when a camera draws them.
  void CollectCanvases(const Camera* camera, const Mat4& projection, uint32_t& seq);
  void AppendCanvas(uint32_t index, const Mat4& viewProj, float planeDepth, bool depthTested);
  void DrawCanvas(const CanvasPlan& plan);
  void DrawUiModel(const UiDrawItem& item, const CanvasPlan& plan);
  void DrawOverlay();
};

}  // namespace hf
