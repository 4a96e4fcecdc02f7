// Canvases: the UI draw list turned into sprite runs and model draws. A canvas on a camera
// lies on a plane planeDistance in front of it: its quads take that plane's depth, are tested
// against the scene's depth (the balls in flight pass in front of the score at 30 units, a
// canvas at 2.6 covers everything) and are sorted among the see-through items by that
// distance. Canvases without a camera are drawn over everything at the end. A canvas's items
// come back to front and are drawn in that order; a 3D model in a canvas is depth-tested in a
// thin slice of depth just in front of the canvas's plane.
#include <algorithm>
#include <cmath>

#include "platform/graphics/camera.h"
#include "platform/graphics/material.h"
#include "platform/render/renderer_impl.h"

namespace hf {

namespace {

constexpr float kModelDepth = 2000;         // canvas units either side of the plane a model may use
constexpr float kModelDepthSlice = 0.001f;  // window depth a model occupies in front of its plane
const Vec2 kRectUvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};

// Canvas units (origin lower-left) to clip space at a fixed NDC depth.
Mat4 CanvasViewProj(Vec2 size, float ndcZ) {
  Mat4 m(1.0f);
  m[0][0] = 2.0f / std::max(size.x, 1e-3f);
  m[1][1] = 2.0f / std::max(size.y, 1e-3f);
  m[2][2] = 0;
  m[3] = Vec4(-1, -1, ndcZ, 1);
  return m;
}

}  // namespace

void Renderer::Impl::PrepareCanvases(int width, int height) {
  BuildUiDrawList(*engine, width, height, ui);
}

void Renderer::Impl::CollectCanvases(const Camera* camera, const Mat4& projection, uint32_t& seq) {
  canvasPlans.clear();
  uiRuns.clear();
  for (uint32_t i = 0; i < ui.canvases.size(); ++i) {
    const UiCanvasDraw& cd = ui.canvases[i];
    if (cd.camera != camera || !cd.itemCount) continue;
    if (!camera) {
      AppendCanvas(i, CanvasViewProj(cd.size, 0), 1, false);
      continue;
    }
    // The plane's depth as this camera's projection puts it, kept inside the clip volume.
    float d = std::clamp(cd.planeDistance, camera->nearClip, camera->farClip);
    Vec4 c = projection * Vec4(0, 0, -d, 1);
    float ndcZ = std::clamp(c.z / c.w, -1.0f, 0.999999f);
    AppendCanvas(i, CanvasViewProj(cd.size, ndcZ), ndcZ * 0.5f + 0.5f, true);
    DrawItem item;
    item.kind = DrawItem::Kind::Canvas;
    item.blend = BlendMode::Alpha;
    item.fog = false;
    item.order = cd.sortingOrder;
    item.depth = cd.planeDistance;
    item.seq = seq++;
    item.canvasPlan = uint32_t(canvasPlans.size() - 1);
    blended.push_back(item);
  }
}

void Renderer::Impl::AppendCanvas(uint32_t index, const Mat4& viewProj, float planeDepth,
                                  bool depthTested) {
  const UiCanvasDraw& cd = ui.canvases[index];
  CanvasPlan plan;
  plan.canvas = index;
  plan.firstRun = uint32_t(uiRuns.size());
  plan.viewProj = viewProj;
  plan.planeDepth = planeDepth;
  plan.depthTested = depthTested;
  UiRun* run = nullptr;
  auto startRun = [&](GLuint texture, const UiDrawItem& it) {
    UiRun r;
    r.firstQuad = sprites.quadCount();
    r.texture = texture;
    r.scissor = it.clipped;
    if (it.clipped) {
      float k = cd.scaleFactor;
      r.sx = GLint(std::floor(it.clip.x * k));
      r.sy = GLint(std::floor(it.clip.y * k));
      r.sw = GLsizei(std::max(0.0f, std::ceil((it.clip.x + it.clip.width) * k)) - float(r.sx));
      r.sh = GLsizei(std::max(0.0f, std::ceil((it.clip.y + it.clip.height) * k)) - float(r.sy));
    }
    uiRuns.push_back(r);
    run = &uiRuns.back();
  };
  auto sameClip = [&](const UiRun& r, const UiDrawItem& it) {
    if (r.scissor != it.clipped) return false;
    if (!it.clipped) return true;
    float k = cd.scaleFactor;
    return r.sx == GLint(std::floor(it.clip.x * k)) && r.sy == GLint(std::floor(it.clip.y * k));
  };
  for (uint32_t i = cd.firstItem; i < cd.firstItem + cd.itemCount; ++i) {
    const UiDrawItem& it = ui.items[i];
    if (it.kind == UiDrawKind::Model) {
      startRun(0, it);
      run->model = &it;
      run = nullptr;  // the next quads start a run of their own
      continue;
    }
    GLuint tex = it.kind == UiDrawKind::Text ? cache.FontAtlas(it.font) : cache.Texture(it.texture);
    if (!run || run->model || run->texture != tex || !sameClip(*run, it)) startRun(tex, it);
    auto at = [&](float x, float y) { return Vec3(it.model * Vec4(x, y, 0, 1)); };
    if (it.kind == UiDrawKind::Text) {
      for (uint32_t g = it.firstGlyph; g < it.firstGlyph + it.glyphCount && g < ui.glyphs.size();
           ++g) {
        const GlyphQuad& q = ui.glyphs[g];
        const Vec3 corners[4] = {at(q.min.x, q.min.y), at(q.max.x, q.min.y), at(q.max.x, q.max.y),
                                 at(q.min.x, q.max.y)};
        const Vec2 uvs[4] = {
            {q.uvMin.x, q.uvMax.y}, {q.uvMax.x, q.uvMax.y}, {q.uvMax.x, q.uvMin.y}, q.uvMin};
        if (it.outline.a > 0)
          sprites.Quad(corners, uvs, it.color, SpriteKind::OutlinedGlyph,
                       Vec4(it.outline.r, it.outline.g, it.outline.b, it.outline.a));
        else
          sprites.Quad(corners, uvs, it.color, SpriteKind::Glyph);
      }
    } else {
      const Vec3 corners[4] = {at(0, 0), at(it.size.x, 0), at(it.size.x, it.size.y),
                               at(0, it.size.y)};
      SpriteKind kind = it.kind == UiDrawKind::Shadow ? SpriteKind::Shadow
                        : it.cornerRadius > 0         ? SpriteKind::RoundedRect
                                                      : SpriteKind::Textured;
      sprites.Quad(corners, kRectUvs, it.color, kind, Vec4(it.size * 0.5f, it.cornerRadius, 0));
    }
    run->quadCount = sprites.quadCount() - run->firstQuad;
    stats->canvasQuads += int(it.kind == UiDrawKind::Text ? it.glyphCount : 1);
  }
  plan.runCount = uint32_t(uiRuns.size()) - plan.firstRun;
  canvasPlans.push_back(plan);
}

void Renderer::Impl::DrawCanvas(const CanvasPlan& plan) {
  for (uint32_t r = plan.firstRun; r < plan.firstRun + plan.runCount; ++r) {
    const UiRun& run = uiRuns[r];
    if (run.scissor) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(run.sx, run.sy, run.sw, run.sh);
    }
    if (run.model) {
      DrawUiModel(*run.model, plan);
    } else if (run.quadCount) {
      gl.Blend(BlendMode::Alpha);
      gl.DepthTest(plan.depthTested);
      gl.DepthWrite(false);
      gl.Offset(false);
      gl.Cull(false);
      gl.UseProgram(spriteProgram.id());
      glUniformMatrix4fv(su.viewProj, 1, GL_FALSE, &plan.viewProj[0][0]);
      glUniform1i(su.fogMode, 0);
      gl.BindTexture(run.texture ? run.texture : cache.White());
      sprites.Draw(run.firstQuad, run.quadCount);
      ++stats->drawCalls;
      stats->triangles += int(run.quadCount * 2);
    }
    if (run.scissor) glDisable(GL_SCISSOR_TEST);
  }
  gl.UseProgram(0);  // the camera's items set their own matrices again
}

void Renderer::Impl::DrawUiModel(const UiDrawItem& item, const CanvasPlan& plan) {
  const GpuMesh* gpu = cache.Mesh(item.mesh);
  if (!gpu || !item.material) return;
  const Material& mat = *item.material;
  DrawItem d;
  ClassifyShader(mat.shader, d);
  // The model's own depth, squeezed into a slice just in front of the plane: it hides itself
  // properly and the scene nearer than the canvas still hides it.
  Mat4 viewProj = plan.viewProj;
  viewProj[2][2] = 1.0f / kModelDepth;
  viewProj[3][2] = 0;
  float top = plan.depthTested ? plan.planeDepth : 1.0f;
  glDepthRangef(std::max(0.0f, top - kModelDepthSlice), top);
  if (!plan.depthTested) {
    gl.DepthWrite(true);
    glClear(GL_DEPTH_BUFFER_BIT);  // an overlay's model over whatever the cameras left
  }
  gl.DepthTest(true);
  gl.DepthWrite(d.blend == BlendMode::Opaque);
  gl.Blend(d.blend);
  gl.Offset(false);
  gl.Cull(!mat.doubleSided);
  gl.UseProgram(meshProgram.id());
  glUniformMatrix4fv(mu.viewProj, 1, GL_FALSE, &viewProj[0][0]);
  glUniformMatrix4fv(mu.model, 1, GL_FALSE, &item.model[0][0]);
  glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
  glUniformMatrix3fv(mu.normalMatrix, 1, GL_FALSE, &normal[0][0]);
  Color c = item.color;
  if (d.blend == BlendMode::Opaque) c.a = 1;
  glUniform4f(mu.color, c.r, c.g, c.b, c.a);
  glUniform1i(mu.lit, d.lit ? 1 : 0);
  // Showcases are lit from the upper left, in front of the canvas.
  Vec3 dir = glm::normalize(Vec3(0.4f, -0.6f, 0.7f));
  glUniform3f(mu.lightDir, dir.x, dir.y, dir.z);
  glUniform3f(mu.lightColor, 0.75f, 0.75f, 0.72f);
  glUniform3f(mu.ambient, 0.5f, 0.5f, 0.55f);
  glUniform3f(mu.viewDir, 0, 0, -1);  // canvas depth grows away from the viewer
  SetSurface(mu, mat);
  glUniform1i(mu.fogMode, 0);
  gl.BindTexture(cache.Texture(mat.mainTexture.get()));
  glBindVertexArray(gpu->vao);
  glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
  glDepthRangef(0, 1);
  ++stats->drawCalls;
  stats->triangles += gpu->indexCount / 3;
}

void Renderer::Impl::DrawOverlay() {
  sprites.Clear();
  uint32_t seq = 0;
  CollectCanvases(nullptr, Mat4(1.0f), seq);
  if (canvasPlans.empty()) return;
  sprites.Upload();
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  for (const CanvasPlan& plan : canvasPlans) DrawCanvas(plan);
}

}  // namespace hf
