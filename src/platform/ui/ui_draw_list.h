#pragma once
// The UI as plain data for the renderer, rebuilt each frame by BuildUiDrawList.
//
// Ordering: `canvases` run back to front (ui_traversal.h); each canvas's items, in
// [firstItem, firstItem + itemCount), run back to front as well, so drawing them in order
// with blending and no depth test gives the right picture. A canvas's planeDistance tells
// where it goes against the 3D scene: the renderer draws canvases farther than the scene's
// content before it and nearer ones after it.
//
// Units: canvas units, origin at the canvas's lower-left corner, x right, y up; the canvas
// spans `size`, and screen pixels = canvas units * scaleFactor (pixel origin lower-left).
// An item's `model` maps its local space to canvas units (z: canvas units too, growing away
// from the viewer, like the world's forward axis):
//   Rect, Shadow: the quad spans (0, 0)-(size) in local space; texture coordinates (0, 1) at
//     local (0, 0) and (1, 0) at `size` (texture rows from the top). cornerRadius is in local
//     units, already limited to half the smaller side. colour is straight (not premultiplied)
//     alpha, multiplied with the texture.
//     A Shadow is the same rounded rectangle drawn in one colour: a texture contributes its
//     alpha only.
//   Text: glyph quads glyphs[firstGlyph, firstGlyph + glyphCount) in local space, uv
//     normalised (row 0 of the font's atlas at v = 0), uvMin at each quad's top-left corner
//     and uvMax at its bottom-right. The font's atlas is single-channel signed distance
//     (font.h tells how to read it); upload it when atlasVersion() changes. A text's drop
//     shadow is another Text item just before it, in the shadow's colour.
//   Model: the mesh (its own vertex space) drawn with its material, `model` taking it to
//     canvas units; draw it with a depth test of its own, cleared per model. Models come
//     from UiModel components and from MeshRenderers on nodes inside a canvas (3D objects
//     parented under UI, such as shop showcases: their node transforms chain in canvas
//     units). The 3D pass must skip MeshRenderers inside a canvas (ui::RootCanvas(node)).
// Clipping: when `clipped`, only the part inside `clip` (canvas units, axis-aligned) shows
// (a scissor rectangle of clip * scaleFactor pixels). A model wholly outside its clip (a shop
// showcase scrolled out of its view) is left out of the list.
//
// Pointers stay valid until the scene changes (the next frame's behaviours); the builder
// reuses every buffer, so a warm frame allocates nothing.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/text/text_layout.h"
#include "platform/ui/ui_traversal.h"

namespace hf {

class Camera;
class Canvas;
class Engine;
class Font;
class Material;
class Mesh;
class Texture;

enum class UiDrawKind : uint8_t { Rect, Shadow, Text, Model };

struct UiDrawItem {
  UiDrawKind kind = UiDrawKind::Rect;
  Mat4 model{1.0f};
  Vec2 size{0};
  Color color;
  float cornerRadius = 0;
  const Texture* texture = nullptr;  // Rect, Shadow; none: plain colour
  const Font* font = nullptr;        // Text
  Color outline{0, 0, 0, 0};         // Text: its letters' edge; alpha 0: none
  uint32_t firstGlyph = 0, glyphCount = 0;
  const Mesh* mesh = nullptr;          // Model
  const Material* material = nullptr;  // Model
  Rect clip;
  bool clipped = false;
  const Node* node = nullptr;  // where it came from (debugging, tests)
};

struct UiCanvasDraw {
  const Canvas* canvas = nullptr;
  const Camera* camera = nullptr;
  float planeDistance = 100;
  int sortingOrder = 0;
  Vec2 size{0};
  float scaleFactor = 1;
  uint32_t firstItem = 0, itemCount = 0;
};

struct UiDrawList {
  int screenWidth = 0, screenHeight = 0;
  std::vector<UiCanvasDraw> canvases;
  std::vector<UiDrawItem> items;
  std::vector<GlyphQuad> glyphs;

  void Clear() {
    canvases.clear();
    items.clear();
    glyphs.clear();
  }

  // The builder's working storage, kept to avoid allocating.
  struct MeshBounds {
    const Mesh* mesh = nullptr;
    uint64_t version = 0;
    Vec3 lo{0}, hi{0};
  };
  struct Scratch {
    std::vector<Canvas*> canvases;
    std::vector<UiElement> elements;
    std::vector<MeshBounds> bounds;  // of the meshes drawn as models, kept across frames
  } scratch;
};

void BuildUiDrawList(Engine& engine, int screenWidth, int screenHeight, UiDrawList& out);

}  // namespace hf
