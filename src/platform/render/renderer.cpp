/*
 * Turns the scene's components into sorted draw items and issues their GL calls, camera by camera.
 * Init builds the mesh and sprite programs and must succeed before Render draws anything. Render
 * sets the frame-wide state and prepares cloth and canvases; DrawCamera then clears, has Collect
 * fill the opaque and blended lists and the shared sprite batch, uploads the batch, sorts, and
 * passes both lists to DrawList. Items hold raw pointers and quad positions that hold good only
 * for the camera pass that collected them. Camera uniforms are sent when a program is switched to,
 * so each pass begins by unsetting the program.
 */
#include "platform/render/renderer.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/text_mesh.h"
#include "platform/particles/particle_system.h"
#include "platform/render/renderer_impl.h"
#include "platform/render/shader_sources.h"
#include "platform/render/world_sprites.h"
#include "platform/ui/canvas.h"

namespace hf {

namespace {

// Objects that died stay on the GPU for up to this many frames, about five seconds at 60 frames a
// second, in exchange for not scanning the slots each frame.
constexpr uint64_t kSweepEveryFrames = 300;

const Material& DefaultMaterial() {
  static const Material m;
  return m;
}

// Objects placed under a canvas are the UI's: it draws them in canvas units.
bool UnderCanvas(const Node* n) {
  // The walk starts at the node itself, so a component sitting beside the Canvas counts as the
  // UI's too.
  for (; n; n = n->parent())
    if (n->GetComponent<Canvas>()) return true;
  return false;
}

}  // namespace

// Sets only what differs from a fresh DrawItem, so it must be given one that has not been
// classified before. The blend chosen here also decides which list Collect puts the item in.
void ClassifyShader(ShaderKind k, DrawItem& item) {
  switch (k) {
    case ShaderKind::Lit:
    case ShaderKind::LockedDiffuse:
      item.lit = true;
      break;
    case ShaderKind::Unlit:
      break;
    case ShaderKind::Transparent:
      item.blend = BlendMode::Alpha;
      item.decal = true;
      break;
    case ShaderKind::Additive:
      item.blend = BlendMode::Additive;
      break;
    case ShaderKind::ParticlesBlended:
      item.blend = BlendMode::Alpha;
      item.lit = true;
      break;
  }
}

// The mesh program must be current. LockedDiffuse ignores the material's emission and specular and
// sends black and zero instead; they must still be sent, or the previous mesh's values would stay
// in the program. The specular alpha is scaled by 128, so 0.5 arrives as 64.
void SetSurface(const MeshUniforms& mu, const Material& mat) {
  const bool own = mat.shader != ShaderKind::LockedDiffuse;
  const Color e = own ? mat.emission : Color(0, 0, 0, 1);
  const Color sp = own ? mat.specular : Color(0, 0, 0, 0);
  glUniform3f(mu.emission, e.r, e.g, e.b);
  glUniform4f(mu.specular, sp.r, sp.g, sp.b, sp.a * 128);
}

Renderer::Renderer() = default;
Renderer::~Renderer() { Shutdown(); }

// Can be called again: the old state is dropped first. On failure impl_ is empty again, so Render
// returns at once and ready() stays false.
bool Renderer::Init(std::string* error) {
  Shutdown();
  impl_ = std::make_unique<Impl>();
  Impl& m = *impl_;
  if (!m.meshProgram.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error) ||
      !m.spriteProgram.Build("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment, error)) {
    impl_.reset();
    return false;
  }
  auto& p = m.meshProgram;
  // Filled by position, so this list must keep the order of the fields in MeshUniforms; the same
  // goes for the sprite uniforms below.
  m.mu = {p.Uniform("uModel"),      p.Uniform("uViewProj"), p.Uniform("uNormalMatrix"),
          p.Uniform("uEye"),        p.Uniform("uForward"),  p.Uniform("uTex"),
          p.Uniform("uColor"),      p.Uniform("uLit"),      p.Uniform("uLightDir"),
          p.Uniform("uLightColor"), p.Uniform("uAmbient"),  p.Uniform("uFogMode"),
          p.Uniform("uFogColor"),   p.Uniform("uFogRange"), p.Uniform("uEmission"),
          p.Uniform("uSpecular"),   p.Uniform("uViewDir")};
  auto& s = m.spriteProgram;
  m.su = {s.Uniform("uViewProj"), s.Uniform("uEye"),      s.Uniform("uForward"), s.Uniform("uTex"),
          s.Uniform("uFogMode"),  s.Uniform("uFogColor"), s.Uniform("uFogRange")};
  m.sprites.Init();
  m.cameras.reserve(8);
  m.opaque.reserve(512);
  m.blended.reserve(512);
  m.particleOrder.reserve(1024);
  ready_ = true;
  return true;
}

// Dropping impl_ frees the GL objects it owns, so the context must still be current.
void Renderer::Shutdown() {
  impl_.reset();
  ready_ = false;
}

void Renderer::Render(Engine& engine, int width, int height) {
  // Reset before the early return, so a skipped frame reports zeros and not the previous frame's
  // numbers.
  stats_ = RenderStats{};
  if (!impl_ || width <= 0 || height <= 0) return;
  Impl& m = *impl_;
  m.stats = &stats_;
  RenderSettings* rs = RenderSettings::Of(engine);
  m.settings = rs ? rs : &defaultSettings;
  m.cache.uploadsThisFrame = 0;
  m.gl.Invalidate();
  glFrontFace(GL_CW);  // the left-handed world's front faces wind clockwise on screen
  glCullFace(GL_BACK);
  // Accepts equal depth, so a surface drawn later at the same depth as an earlier one still shows;
  // GL's default would reject it.
  glDepthFunc(GL_LEQUAL);
  glViewport(0, 0, width, height);
  // Texture binds go to the active unit, and the uTex samplers are set to 0, so both must mean
  // unit 0.
  glActiveTexture(GL_TEXTURE0);

  m.engine = &engine;
  m.cloths.Update(engine);
  m.PrepareCanvases(width, height);
  m.cameras.clear();
  for (Camera* c : engine.scene.Registry<Camera>())
    if (c->isActiveAndEnabled()) m.cameras.push_back(c);
  // Depth order; cameras of equal depth keep their registration order.
  for (size_t i = 1; i < m.cameras.size(); ++i)
    for (size_t j = i; j > 0 && m.cameras[j - 1]->depth > m.cameras[j]->depth; --j)
      std::swap(m.cameras[j - 1], m.cameras[j]);
  // With no camera nothing else would clear, and the overlay would be drawn over leftovers.
  if (m.cameras.empty()) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (Camera* c : m.cameras) m.DrawCamera(engine, *c, width, height);
  m.DrawOverlay();
  // glClear obeys the colour mask, so alpha writes are turned back on for whoever clears next.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glBindVertexArray(0);
  // Swept after drawing, when no draw item of this frame needs its GL objects any more. With the
  // counter raised first, the first sweep comes at the end of frame 300.
  if (++m.frame % kSweepEveryFrames == 0) m.cache.Sweep();
  stats_.uploads = int(m.cache.uploadsThisFrame);
  // A GL error is a renderer bug: say so once, with the frame it first showed in. (Asking
  // WebGL stalls the page, so release web builds do not ask.)
#if !defined(__EMSCRIPTEN__) || !defined(NDEBUG)
  if (GLenum err = glGetError(); err != GL_NO_ERROR && !m.reportedGlError) {
    // Only the first error is logged, although glGetError is still asked each frame.
    m.reportedGlError = true;
    HF_ERROR("renderer: GL error 0x%04x in frame %llu", unsigned(err), (unsigned long long)m.frame);
  }
#endif
}

void Renderer::Impl::DrawCamera(Engine& engine, Camera& cam, int width, int height) {
  CameraFrame f;
  f.aspect = float(width) / float(height);
  f.viewProj = cam.ProjectionMatrix(f.aspect) * cam.ViewMatrix();
  Node* n = cam.node();
  f.eye = n->position();
  // Unit length matters: Collect projects onto this vector to get depths in world units.
  f.forward = glm::normalize(n->forward());
  f.right = glm::normalize(n->right());
  f.up = glm::normalize(n->up());
  ++stats->cameras;
  gl.UseProgram(0);  // each camera sets its own matrices on the programs

  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // glClear skips depth while depth writes are off, and the blended items of the previous camera
  // or frame leave them off.
  gl.DepthWrite(true);
  GLbitfield clear = GL_DEPTH_BUFFER_BIT;
  // Flags other than SolidColor and Nothing clear depth alone, so this camera draws over the
  // picture of the cameras before it.
  if (cam.clearFlags == CameraClearFlags::SolidColor) {
    const Color& bg = cam.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1);
    clear |= GL_COLOR_BUFFER_BIT;
  }
  if (cam.clearFlags != CameraClearFlags::Nothing) glClear(clear);
  // The alpha of 1 written by the clear must survive the draws, whatever alpha the shaders put
  // out.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);

  Collect(engine, f);
  uint32_t seq = uint32_t(opaque.size() + blended.size());
  CollectCanvases(&cam, cam.ProjectionMatrix(f.aspect), seq);
  // The particle and text quads are all in the batch now, and items refer to them by position, so
  // one upload serves the whole camera. It has to come before DrawList.
  sprites.Upload();
  // Depth counts only within equal queue and order: queue 10 at depth 9 goes before queue 20 at
  // depth 4. std::sort is not stable, so seq settles ties; without it equal items could swap
  // places between frames.
  std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth < b.depth;  // front to back saves fill
    return a.seq < b.seq;
  });
  // Blending mixes with what is already there, so at equal queue and order depth 9 is drawn before
  // depth 4.
  std::sort(blended.begin(), blended.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;  // back to front
    return a.seq < b.seq;
  });
  // Opaque items go first so that their depths hide the blended surfaces behind them.
  DrawList(opaque, f);
  DrawList(blended, f);
}

void Renderer::Impl::Collect(Engine& engine, const CameraFrame& f) {
  opaque.clear();
  blended.clear();
  sprites.Clear();
  uint32_t seq = 0;
  // Depth is measured along the view direction, not as a distance. With the eye at z = -10 looking
  // along +z, a node at (3, 0, 2) has depth 12. The node's origin stands for the whole object,
  // however large.
  auto depthOf = [&](const Node* node) { return glm::dot(node->position() - f.eye, f.forward); };

  for (MeshRenderer* r : engine.scene.Registry<MeshRenderer>()) {
    if (!r->isActiveAndEnabled() || !r->mesh || r->mesh->indices.empty() || UnderCanvas(r->node()))
      continue;
    DrawItem item;
    item.renderer = r;
    item.material = r->sharedMaterial() ? r->sharedMaterial().get() : &DefaultMaterial();
    ClassifyShader(item.material->shader, item);
    if (item.blend != BlendMode::Opaque && item.material->color.a <= 0)
      continue;  // "NoNet": nothing to see
    // Cloth is seen from both sides whatever its material says.
    item.doubleSided = item.material->doubleSided || cloths.IsClothMesh(r->mesh.get());
    item.queue = item.material->renderQueue;
    item.order = r->sortingOrder;
    item.depth = depthOf(r->node());
    item.seq = seq++;
    (item.blend == BlendMode::Opaque ? opaque : blended).push_back(item);
  }

  for (ParticleSystem* ps : engine.scene.Registry<ParticleSystem>()) {
    if (!ps->isActiveAndEnabled() || ps->particleCount() == 0 || UnderCanvas(ps->node())) continue;
    DrawItem item;
    item.kind = DrawItem::Kind::Sprites;
    item.blend = ps->blend == ParticleBlend::Additive ? BlendMode::Additive : BlendMode::Alpha;
    item.texture = cache.Texture(ps->texture.get());
    // The quads appended between here and the count below are this system's range in the shared
    // batch. The system is sorted as one item, by its node, and so cannot interleave with other
    // items.
    item.firstQuad = sprites.quadCount();
    AppendParticleQuads(sprites, *ps, f.right, f.up, f.eye, particleOrder);
    item.quadCount = sprites.quadCount() - item.firstQuad;
    item.depth = depthOf(ps->node());
    item.seq = seq++;
    ++stats->particleSystems;
    stats->particles += int(item.quadCount);
    blended.push_back(item);
  }

  for (TextMesh* t : engine.scene.Registry<TextMesh>()) {
    if (!t->isActiveAndEnabled() || !t->font || t->text.empty() || UnderCanvas(t->node())) continue;
    Color color = Color::White();
    int order = 0, queue = 0;
    // A MeshRenderer beside the text supplies its colour and sorting, and disabling it hides the
    // text. Without one, the text is white with queue and order 0.
    if (auto* r = t->node()->GetComponent<MeshRenderer>()) {
      if (!r->isActiveAndEnabled()) continue;
      if (r->sharedMaterial()) {
        color = r->sharedMaterial()->color;
        queue = r->sharedMaterial()->renderQueue;
      }
      order = r->sortingOrder;
    }
    if (color.a <= 0) continue;  // faded out
    DrawItem item;
    item.kind = DrawItem::Kind::Sprites;
    item.blend = BlendMode::Alpha;
    item.firstQuad = sprites.quadCount();
    AppendTextQuads(sprites, *t, color, textLayout);
    item.quadCount = sprites.quadCount() - item.firstQuad;
    item.texture =
        cache.FontAtlas(t->font.get());  // after lay-out: new glyphs are in the atlas now
    item.queue = queue;
    item.order = order;
    item.depth = depthOf(t->node());
    item.seq = seq++;
    stats->glyphs += int(item.quadCount);
    if (item.quadCount) blended.push_back(item);
  }
}

// The matching program must be current. Mode 0 is no fog, 1 serves opaque and alpha surfaces, and
// 2 additive ones, where mixing in the fog colour would brighten what lies behind. The mode is
// sent for each draw because the program remembers the last item's; colour and range matter only
// with fog on.
void Renderer::Impl::SetFog(GLint mode, GLint color, GLint range, bool on, BlendMode blend) {
  const RenderSettings& s = *settings;
  bool fog = on && s.fog;
  glUniform1i(mode, fog ? (blend == BlendMode::Additive ? 2 : 1) : 0);
  if (!fog) return;
  glUniform3f(color, s.fogColor.r, s.fogColor.g, s.fogColor.b);
  glUniform2f(range, s.fogStart, s.fogEnd);
}

void Renderer::Impl::DrawList(std::vector<DrawItem>& items, const CameraFrame& f) {
  for (const DrawItem& item : items) {
    gl.Blend(item.blend);
    // Blended surfaces are tested against depth but do not write it, so one cannot block another
    // drawn after it.
    gl.DepthWrite(item.blend == BlendMode::Opaque);
    gl.DepthTest(true);
    gl.Offset(item.decal);
    if (item.kind == DrawItem::Kind::Mesh)
      DrawMesh(item, f);
    else if (item.kind == DrawItem::Kind::Sprites)
      DrawSprites(item, f);
    else
      DrawCanvas(canvasPlans[item.canvasPlan]);
  }
}

void Renderer::Impl::DrawMesh(const DrawItem& item, const CameraFrame& f) {
  // Fetched first because an upload leaves no vertex array bound; the bind further down must come
  // after it.
  const GpuMesh* gpu = cache.Mesh(item.renderer->mesh.get());
  if (!gpu) return;
  // True only when the program was not already current, so these values, equal for all meshes of a
  // camera, are not sent again for each mesh in a row.
  if (gl.UseProgram(meshProgram.id())) {
    const RenderSettings& s = *settings;
    glUniformMatrix4fv(mu.viewProj, 1, GL_FALSE, &f.viewProj[0][0]);
    glUniform4f(mu.eye, f.eye.x, f.eye.y, f.eye.z, 0);
    glUniform3f(mu.forward, f.forward.x, f.forward.y, f.forward.z);
    glUniform1i(mu.tex, 0);
    // Normalising a zero vector would give NaN and spoil the lighting, so a direction of nearly no
    // length becomes straight down.
    Vec3 dir =
        glm::length(s.lightDirection) > 1e-6f ? glm::normalize(s.lightDirection) : Vec3(0, -1, 0);
    glUniform3f(mu.lightDir, dir.x, dir.y, dir.z);
    glUniform3f(mu.lightColor, s.lightColor.r * s.lightIntensity, s.lightColor.g * s.lightIntensity,
                s.lightColor.b * s.lightIntensity);
    glUniform3f(mu.ambient, s.ambientLight.r, s.ambientLight.g, s.ambientLight.b);
    glUniform3f(mu.viewDir, -f.forward.x, -f.forward.y, -f.forward.z);
  }
  const Mat4& model = item.renderer->node()->localToWorld();
  // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2 must
  // halve a normal's x, not double it.
  glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
  glUniformMatrix4fv(mu.model, 1, GL_FALSE, &model[0][0]);
  glUniformMatrix3fv(mu.normalMatrix, 1, GL_FALSE, &normal[0][0]);
  const Material& mat = *item.material;
  Color c = mat.color;
  // An opaque material with alpha 0.3 is still drawn solid.
  if (item.blend == BlendMode::Opaque) c.a = 1;
  glUniform4f(mu.color, c.r, c.g, c.b, c.a);
  glUniform1i(mu.lit, item.lit ? 1 : 0);
  SetSurface(mu, mat);
  SetFog(mu.fogMode, mu.fogColor, mu.fogRange, item.fog, item.blend);
  gl.Cull(!item.doubleSided);
  gl.BindTexture(cache.Texture(mat.mainTexture.get()));
  glBindVertexArray(gpu->vao);
  glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
  ++stats->drawCalls;
  ++stats->meshes;
  stats->triangles += gpu->indexCount / 3;
}

void Renderer::Impl::DrawSprites(const DrawItem& item, const CameraFrame& f) {
  if (!item.quadCount) return;
  // There is no model matrix here: the quads are already in world space, built from the camera's
  // right and up vectors or the text's node.
  if (gl.UseProgram(spriteProgram.id())) {
    glUniformMatrix4fv(su.viewProj, 1, GL_FALSE, &f.viewProj[0][0]);
    glUniform4f(su.eye, f.eye.x, f.eye.y, f.eye.z, 0);
    glUniform3f(su.forward, f.forward.x, f.forward.y, f.forward.z);
    glUniform1i(su.tex, 0);
  }
  SetFog(su.fogMode, su.fogColor, su.fogRange, item.fog, item.blend);
  // Quads have no inside to hide, and a text seen from behind is drawn too.
  gl.Cull(false);
  gl.BindTexture(item.texture ? item.texture : cache.White());
  sprites.Draw(item.firstQuad, item.quadCount);
  ++stats->drawCalls;
  stats->triangles += int(item.quadCount * 2);
}

}  // namespace hf
