/*
 * Flattens the scene's canvases into one list of quads, glyph runs and meshes. BuildUiDrawList
 * sorts the canvases, collects the elements of each and lets the Add functions append items
 * through Push, which copies the clip and the source node; each canvas then records the range of
 * items it produced. Items name their glyphs by index, because the shared glyph vector can move as
 * it grows. Glyph coordinates stay in atlas pixels until the closing pass.
 */
#include "platform/ui/ui_draw_list.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/texture.h"
#include "platform/text/font.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_model.h"
#include "platform/ui/widgets.h"

namespace hf {

namespace {

template <class T>
T* Enabled(const Node& n) {
  T* c = n.GetComponent<T>();
  return c && c->enabled() ? c : nullptr;
}

// A node squashed flat (a pop-in at scale 0) draws nothing.
bool Degenerate(const Mat4& m) { return std::fabs(glm::determinant(glm::mat3(m))) < 1e-12f; }

// The returned reference holds only until the next Push, which may move the items; callers fill
// one item before adding another.
UiDrawItem& Push(UiDrawList& out, UiDrawKind kind, const UiElement& el, const Mat4& model) {
  UiDrawItem& it = out.items.emplace_back();
  it.kind = kind;
  it.model = model;
  it.clip = el.clip;
  it.clipped = el.clipped;
  it.node = el.node;
  return it;
}

void AddImage(UiDrawList& out, const UiElement& el, const Image& img, const Shadow* shadow) {
  const Rect& r = el.frame.rect;
  // The frame has its origin at the pivot, so this moves it to the rectangle's lower-left corner,
  // where the quad starts.
  Mat4 at = glm::translate(el.frame.toCanvas, Vec3(r.x, r.y, 0));
  // On a 100 by 40 image any radius above 20 becomes 20. The clamp needs an upper bound of at
  // least 0, which holds because the builder drops empty rectangles first.
  float radius = std::clamp(img.cornerRadius, 0.0f, std::min(r.width, r.height) * 0.5f);
  if (shadow && shadow->effectColor.a * img.color.a > 0) {
    // Pushed before the image so that it lies behind it. The distance is applied inside the node's
    // space, so the shadow's offset turns and scales with the node.
    UiDrawItem& s =
        Push(out, UiDrawKind::Shadow, el, glm::translate(at, Vec3(shadow->effectDistance, 0)));
    s.size = {r.width, r.height};
    s.color = shadow->effectColor;
    s.color.a *= img.color.a;
    s.cornerRadius = radius;
    s.texture = img.sprite.get();
  }
  if (img.color.a <= 0) return;
  UiDrawItem& it = Push(out, UiDrawKind::Rect, el, at);
  it.size = {r.width, r.height};
  it.color = img.color;
  it.cornerRadius = radius;
  it.texture = img.sprite.get();
}

void AddText(UiDrawList& out, const UiElement& el, const Text& text, const Shadow* shadow) {
  if (!text.font || text.text.empty()) return;
  const Rect& r = el.frame.rect;
  const TextLayout& layout = text.Layout({r.width, r.height});
  if (layout.quads.empty()) return;
  Mat4 at = glm::translate(el.frame.toCanvas, Vec3(r.x, r.y, 0));
  auto emit = [&](const Mat4& model, Color c) {
    UiDrawItem& it = Push(out, UiDrawKind::Text, el, model);
    it.size = {r.width, r.height};
    it.color = c;
    it.font = text.font.get();
    // Taken before the insert below, while the size is still the index of this run's first glyph.
    it.firstGlyph = uint32_t(out.glyphs.size());
    it.glyphCount = uint32_t(layout.quads.size());
    // Shadow and text each get their own copy of the quads. NormaliseGlyphs divides the range of
    // every text item, so a shared range would be divided twice.
    out.glyphs.insert(out.glyphs.end(), layout.quads.begin(), layout.quads.end());
  };
  if (shadow && shadow->effectColor.a * text.color.a > 0) {
    Color c = shadow->effectColor;
    c.a *= text.color.a;
    emit(glm::translate(at, Vec3(shadow->effectDistance, 0)), c);
  }
  if (text.color.a > 0) {
    emit(at, text.color);
    // Set on the item just pushed, after emit, so the shadow keeps the default outline of alpha 0.
    out.items.back().outline = text.outlineColor;
    out.items.back().outline.a *= text.color.a;
  }
}

void AddModel(UiDrawList& out, const UiElement& el, const Mat4& model, const Mesh& mesh,
              const Material& material) {
  UiDrawItem& it = Push(out, UiDrawKind::Model, el, model);
  it.size = {el.frame.rect.width, el.frame.rect.height};
  it.mesh = &mesh;
  it.material = &material;
  it.color = material.color;
}

// The result is good only until the next call, which may clear the cache or move its entries.
const UiDrawList::MeshBounds& BoundsOf(const Mesh& mesh,
                                       std::vector<UiDrawList::MeshBounds>& cache) {
  for (UiDrawList::MeshBounds& b : cache)
    if (b.mesh == &mesh) {
      // The version tells when a mesh at a known address has changed; the entry is then refreshed
      // in place.
      if (b.version != mesh.version) b = {&mesh, mesh.version, mesh.boundsMin(), mesh.boundsMax()};
      return b;
    }
  if (cache.size() >= 256) cache.clear();  // meshes come and go; never grow without end
  return cache.emplace_back(
      UiDrawList::MeshBounds{&mesh, mesh.version, mesh.boundsMin(), mesh.boundsMax()});
}

// Whether the mesh, placed by `model`, lies wholly outside the element's clip.
bool ClippedAway(const UiElement& el, const Mat4& model, const Mesh& mesh,
                 std::vector<UiDrawList::MeshBounds>& cache) {
  if (!el.clipped) return false;
  const UiDrawList::MeshBounds& b = BoundsOf(mesh, cache);
  Vec2 lo(INFINITY), hi(-INFINITY);
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the corner: i = 5 takes the high x, the low y and the high z. All eight
    // are needed because a rotation can make any of them the outermost.
    Vec3 corner(i & 1 ? b.hi.x : b.lo.x, i & 2 ? b.hi.y : b.lo.y, i & 4 ? b.hi.z : b.lo.z);
    Vec2 p(model * Vec4(corner, 1));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const Rect& c = el.clip;
  // Tests the box around the turned bounds, so a mesh that is kept may still show nothing. One
  // that just touches the clip's edge is kept.
  return hi.x < c.x || lo.x > c.x + c.width || hi.y < c.y || lo.y > c.y + c.height;
}

// Texture coordinates become fractions of the atlas once every text is laid out: a text
// laid out late in the frame may have grown an atlas that earlier texts use.
void NormaliseGlyphs(UiDrawList& out) {
  for (const UiDrawItem& it : out.items) {
    if (it.kind != UiDrawKind::Text) continue;
    // An offset of 256 pixels in an atlas 1024 wide becomes 0.25. The font is set here, as AddText
    // adds no item without one.
    Vec2 atlas(float(it.font->atlasWidth()), float(it.font->atlasHeight()));
    for (uint32_t g = it.firstGlyph; g < it.firstGlyph + it.glyphCount; ++g) {
      out.glyphs[g].uvMin /= atlas;
      out.glyphs[g].uvMax /= atlas;
    }
  }
}

}  // namespace

void BuildUiDrawList(Engine& e, int sw, int sh, UiDrawList& out) {
  out.Clear();
  out.screenWidth = sw;
  out.screenHeight = sh;
  ui::SortCanvases(e.scene, out.scratch.canvases);
  for (Canvas* canvas : out.scratch.canvases) {
    ui::CollectElements(*canvas, sw, sh, out.scratch.elements);
    UiCanvasDraw& cd = out.canvases.emplace_back();
    cd.canvas = canvas;
    cd.camera = canvas->worldCamera;
    cd.planeDistance = canvas->planeDistance;
    cd.sortingOrder = canvas->sortingOrder;
    cd.size = canvas->Size(sw, sh);
    cd.scaleFactor = canvas->ScaleFactor(sw, sh);
    // All canvases share one item vector; the range is the item count before and after this
    // canvas's elements, and is empty when nothing was drawn.
    cd.firstItem = uint32_t(out.items.size());
    for (const UiElement& el : out.scratch.elements) {
      const Node& n = *el.node;
      // Dropping empty and flattened elements here spares the Add functions from handling them.
      if (el.frame.rect.width <= 0 || el.frame.rect.height <= 0 || Degenerate(el.frame.toCanvas))
        continue;
      if (el.clipped && (el.clip.width <= 0 || el.clip.height <= 0)) continue;
      const Shadow* shadow = Enabled<Shadow>(n);
      const Image* image = Enabled<Image>(n);
      // One node may carry several drawables; they are added as image, text, UiModel, then mesh,
      // so the image lies at the back.
      if (image) AddImage(out, el, *image, shadow);
      // An enabled image keeps the shadow for itself, even when it is fully transparent; the text
      // gets it only on a node without one.
      if (const Text* text = Enabled<Text>(n)) AddText(out, el, *text, image ? nullptr : shadow);
      if (const UiModel* m = Enabled<UiModel>(n); m && m->mesh && m->material) {
        Mat4 at = m->ModelMatrix(el.frame);
        if (!ClippedAway(el, at, *m->mesh, out.scratch.bounds))
          AddModel(out, el, at, *m->mesh, *m->material);
      }
      // A 3D object placed under a UI node (a shop showcase) draws with the canvas, where
      // its local transforms put it, in canvas units.
      if (const MeshRenderer* r = Enabled<MeshRenderer>(n); r && r->mesh && r->sharedMaterial())
        if (!ClippedAway(el, el.frame.toCanvas, *r->mesh, out.scratch.bounds))
          AddModel(out, el, el.frame.toCanvas, *r->mesh, *r->sharedMaterial());
    }
    cd.itemCount = uint32_t(out.items.size()) - cd.firstItem;
  }
  NormaliseGlyphs(out);
}

}  // namespace hf
