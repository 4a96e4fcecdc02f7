/*
 * Checks the flat list that the UI is drawn from, built out of a scene of canvases, images, text
 * and meshes. A build sorts canvases from back to front and gives them a range of items; a text
 * item in turn points to a range in a shared glyph array. An item's model matrix places its local
 * space on the canvas, in canvas units. Tests set up nodes, build, and then read the list by
 * index, so they depend on the drawing order. The same list object is passed to later builds,
 * which replace its contents.
 */
#include "platform/ui/ui_draw_list.h"

#include <gtest/gtest.h>

#include "platform/graphics/mesh.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/text/font.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/ui_model.h"
#include "ui_test_scene.h"

namespace hf {
namespace {

using test::UiScene;

class DrawListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    font = Font::Load(std::string(HF_ASSETS_DIR) + "/fonts/Quicksand-Bold.ttf", &error);
    ASSERT_TRUE(font) << error;
  }
  std::shared_ptr<Font> font;
  UiScene s;
  UiDrawList list;
};

TEST_F(DrawListTest, CanvasesAndItemsBackToFront) {
  // The front canvas is created first on purpose: the order must come from the plane distance, 30
  // before 2.6, and not from creation.
  Node* front = s.AddCanvas("Front", 2.6f);
  Node* back = s.AddCanvas("Back", 30);
  Node* panel = s.AddBox("Panel", back, {0, 0}, {400, 300});
  // The radius is limited to half the shorter side, here 300 / 2 = 150.
  panel->GetComponent<Image>()->cornerRadius = 500;  // more than the rectangle allows
  panel->AddComponent<Shadow>().effectDistance = {4, -8};
  Node* label = s.AddBox("Label", panel, {0, 0}, {400, 100}, false);
  Text& text = label->AddComponent<Text>();
  text.font = font;
  text.text = "Go";
  Node* hidden = s.AddBox("Hidden", back, {0, 0}, {10, 10});
  hidden->SetActive(false);
  Node* popping = s.AddBox("Popping", back, {0, 0}, {10, 10});
  // Neither the inactive box nor this one, scaled to nothing, may add an item, which is why the
  // back canvas holds just three.
  popping->SetLocalScale(Vec3(0));
  s.AddBox("Top", front, {0, 0}, {50, 50});

  BuildUiDrawList(s.engine, 1080, 1920, list);
  ASSERT_EQ(list.canvases.size(), 2u);
  EXPECT_EQ(list.canvases[0].canvas->node(), back);
  EXPECT_EQ(list.canvases[1].canvas->node(), front);
  EXPECT_EQ(list.canvases[1].planeDistance, 2.6f);

  // Back canvas: the panel's shadow, the panel, then the label's glyphs.
  const UiCanvasDraw& cd = list.canvases[0];
  ASSERT_EQ(cd.itemCount, 3u);
  const UiDrawItem& shadow = list.items[cd.firstItem];
  const UiDrawItem& rect = list.items[cd.firstItem + 1];
  const UiDrawItem& glyphs = list.items[cd.firstItem + 2];
  EXPECT_EQ(shadow.kind, UiDrawKind::Shadow);
  EXPECT_EQ(rect.kind, UiDrawKind::Rect);
  EXPECT_EQ(glyphs.kind, UiDrawKind::Text);
  EXPECT_EQ(rect.cornerRadius, 150);
  EXPECT_EQ(rect.size, Vec2(400, 300));
  // The local origin of a rectangle is its lower-left corner, so the model carries it to (340,
  // 810). The shadow's lands at (344, 802), moved by the effect distance.
  EXPECT_EQ(Vec2(rect.model * Vec4(0, 0, 0, 1)), Vec2(540 - 200, 960 - 150));
  EXPECT_EQ(Vec2(shadow.model * Vec4(0, 0, 0, 1)), Vec2(540 - 200 + 4, 960 - 150 - 8));
  EXPECT_EQ(glyphs.font, font.get());
  ASSERT_EQ(glyphs.glyphCount, 2u);
  for (uint32_t g = glyphs.firstGlyph; g < glyphs.firstGlyph + glyphs.glyphCount; ++g) {
    const GlyphQuad& q = list.glyphs[g];
    // Glyph positions are local to the label's box, and texture coordinates are fractions of the
    // atlas, so they may not pass 1.
    EXPECT_GT(q.uvMax.x, q.uvMin.x);
    EXPECT_LE(q.uvMax.x, 1);
    EXPECT_LE(q.uvMax.y, 1);
    // Centred in the 400 x 100 label box.
    EXPECT_GT(q.min.x, 100);
    EXPECT_LT(q.max.x, 300);
  }

  // A changed text, and a changed rectangle, are laid out again.
  text.SetText("Play");
  label->GetComponent<RectTransform>()->sizeDelta = {100, 100};
  BuildUiDrawList(s.engine, 1080, 1920, list);
  // The label keeps its place behind the shadow and the panel, but its glyph range has to be read
  // again because the new text has four glyphs.
  const UiDrawItem& again = list.items[list.canvases[0].firstItem + 2];
  ASSERT_EQ(again.glyphCount, 4u);
  // Glyphs kept from the 400-wide box would start right of 100; a layout centred in 100 units has
  // to start left of 50.
  EXPECT_LT(list.glyphs[again.firstGlyph].min.x, 50) << "centred in the narrower box";
}

TEST_F(DrawListTest, ModelsFitTheirRectangle) {
  Node* canvas = s.AddCanvas("Canvas");
  Node* logo = s.AddBox("LogoBall", canvas, {100, 0}, {200, 300}, false);
  UiModel& model = logo->AddComponent<UiModel>();
  model.mesh = std::make_shared<Mesh>();
  for (Vec3 p : {Vec3(-1, -1, -1), Vec3(1, 1, 1), Vec3(0, 3, 0)}) {
    Vertex v;
    v.position = p;
    model.mesh->vertices.push_back(v);
  }
  model.material = std::make_shared<Material>();
  BuildUiDrawList(s.engine, 1080, 1920, list);
  ASSERT_EQ(list.items.size(), 1u);
  const UiDrawItem& it = list.items[0];
  EXPECT_EQ(it.kind, UiDrawKind::Model);
  EXPECT_EQ(it.mesh, model.mesh.get());
  // Bounds (-1,-1,-1)-(1,3,1): 4 tall, fitted to the 200-wide side, centred on the rectangle.
  Vec3 lo(it.model * Vec4(-1, -1, 0, 1)), hi(it.model * Vec4(1, 3, 0, 1));
  // The largest extent is scaled to the shorter side: 200 / 4 = 50, so the mesh is 200 high and 2
  // * 50 = 100 wide.
  EXPECT_NEAR(hi.y - lo.y, 200, 1e-3);
  // The middle of the bounds, y = 1 and not the mesh origin, lands on the rectangle's centre at
  // 540 + 100 = 640 across.
  EXPECT_NEAR((lo.x + hi.x) / 2, 640, 1e-3);
  EXPECT_NEAR((lo.y + hi.y) / 2, 960, 1e-3);
}

TEST_F(DrawListTest, ObjectsUnderUiNodesDrawWithTheCanvas) {
  Node* canvas = s.AddCanvas("Canvas");
  Node* button = s.AddBox("ShopButton", canvas, {-170, 100}, {150, 150});
  Node* showcase = s.engine.scene.CreateNode("Hoop", button);
  showcase->SetLocalScale(Vec3(65));
  showcase->SetLocalPosition({0, 0, -60});
  MeshRenderer& r = showcase->AddComponent<MeshRenderer>();
  r.mesh = std::make_shared<Mesh>();
  r.SetSharedMaterial(std::make_shared<Material>());
  BuildUiDrawList(s.engine, 1080, 1920, list);
  // Item 0 is the button's own image and item 1 the mesh under it, since a child draws after its
  // parent.
  ASSERT_EQ(list.items.size(), 2u);
  const UiDrawItem& it = list.items[1];
  EXPECT_EQ(it.kind, UiDrawKind::Model);
  EXPECT_EQ(it.material, r.sharedMaterial().get());
  Vec3 p(it.model * Vec4(1, 0, 0, 1));
  // Unlike a UiModel, this mesh is not fitted to a rectangle: its node's own scale applies, so a
  // point one unit to the right lands 65 canvas units from the button's centre.
  EXPECT_NEAR(p.x, 540 - 170 + 65, 1e-3);
  EXPECT_NEAR(p.y, 960 + 100, 1e-3);
  EXPECT_NEAR(p.z, -60, 1e-3);
  EXPECT_EQ(ui::RootCanvas(*showcase), canvas->GetComponent<Canvas>());
}

// A showcase scrolled out of its clipped view is left out; one partly inside still draws.
TEST_F(DrawListTest, ModelsWhollyOutsideTheirClipAreLeftOut) {
  Node* canvas = s.AddCanvas("Canvas");
  Node* view = s.AddBox("View", canvas, {0, 0}, {600, 400});
  view->AddComponent<RectMask>();
  auto ball = meshes::Sphere(0.25f, 8, 8);
  auto mat = std::make_shared<Material>();
  struct Case {
    float y;
    bool drawn;
  } cases[] = {{0, true}, {230, true}, {320, false}, {-320, false}};
  for (const Case& c : cases) {
    Node* button = s.AddBox("Button", view, {0, c.y}, {150, 150});
    Node* showcase = s.engine.scene.CreateNode("Ball", button);
    showcase->SetLocalScale(Vec3(141));
    MeshRenderer& r = showcase->AddComponent<MeshRenderer>();
    r.mesh = ball;
    r.SetSharedMaterial(mat);
    BuildUiDrawList(s.engine, 1080, 1920, list);
    size_t models = 0;
    for (const UiDrawItem& it : list.items) models += it.kind == UiDrawKind::Model;
    EXPECT_EQ(models, c.drawn ? 1u : 0u) << "y=" << c.y;
    // The button has to go at once, because no frame runs in this loop and the next case must
    // count only its own ball.
    s.engine.scene.DestroyImmediate(button);
  }
}

TEST_F(DrawListTest, AWarmRebuildKeepsItsBuffers) {
  Node* canvas = s.AddCanvas("Canvas");
  for (int i = 0; i < 20; ++i) {
    Node* row = s.AddBox("Row", canvas, {0, float(i) * 60}, {500, 50});
    Text& t = s.engine.scene.CreateNode("Label", row)->AddComponent<Text>();
    t.font = font;
    t.text = "Row " + std::to_string(i);
  }
  BuildUiDrawList(s.engine, 1080, 1920, list);
  // The addresses are taken after the first build, which may grow the buffers. A second build of
  // the same scene has to refill them in place, and the equal count shows that it does not append.
  const UiDrawItem* items = list.items.data();
  const GlyphQuad* glyphs = list.glyphs.data();
  size_t count = list.items.size();
  BuildUiDrawList(s.engine, 1080, 1920, list);
  EXPECT_EQ(list.items.size(), count);
  EXPECT_EQ(list.items.data(), items);
  EXPECT_EQ(list.glyphs.data(), glyphs);
}

}  // namespace
}  // namespace hf
