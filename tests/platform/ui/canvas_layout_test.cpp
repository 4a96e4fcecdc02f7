/*
 * Checks how anchors, pivots, offsets and scale turn into rectangles, from a single transform up
 * to nested nodes on a canvas. The canvas first turns the screen size into a scale factor and a
 * size in its own units; rectangles are then resolved from parent to child in those units and
 * multiplied by the factor to give pixels. Both spaces start at the lower-left corner with y up,
 * while a local rectangle is measured from its own pivot. The expected values are written as sums
 * so that the steps stay visible.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/ui_layout.h"
#include "ui_test_scene.h"

namespace hf {
namespace {

using test::UiScene;

void ExpectRect(const Rect& r, float x, float y, float w, float h, const char* what = "") {
  EXPECT_NEAR(r.x, x, 1e-2) << what;
  EXPECT_NEAR(r.y, y, 1e-2) << what;
  EXPECT_NEAR(r.width, w, 1e-2) << what;
  EXPECT_NEAR(r.height, h, 1e-2) << what;
}

TEST(Canvas, ScalesTheReferenceResolution) {
  struct Case {
    int w, h;
    float match;
    float scale;
    // A width of 0 marks a case where only the scale is checked.
    Vec2 size;
  } cases[] = {
      {1080, 1920, 0, 1, {1080, 1920}},
      {1080, 1920, 1, 1, {1080, 1920}},
      {1536, 2048, 1, 2048.0f / 1920, {1440, 1920}},  // wide tablet matched to height
      {1536, 2048, 0, 1536.0f / 1080, {1080, 1440}},
      {1536, 2048, 0.5f, std::sqrt(1536.0f / 1080 * 2048.0f / 1920), {0, 0}},
      {1080, 2340, 0, 1, {1080, 2340}},  // tall phone keeps width
      {540, 960, 0.5f, 0.5f, {1080, 1920}},
  };
  for (const Case& c : cases) {
    Canvas canvas;
    canvas.matchWidthOrHeight = c.match;
    // The match value blends the two ratios geometrically: 0 takes width, 1 takes height, and 0.5
    // is the square root of their product. For 1536 x 2048 matched to height the scale is 2048 /
    // 1920 = 1.067, and 1536 / 1.067 gives the 1440 units of width.
    EXPECT_NEAR(canvas.ScaleFactor(c.w, c.h), c.scale, 1e-4)
        << c.w << "x" << c.h << " match " << c.match;
    if (c.size.x > 0) {
      EXPECT_NEAR(canvas.Size(c.w, c.h).x, c.size.x, 1e-2);
      EXPECT_NEAR(canvas.Size(c.w, c.h).y, c.size.y, 1e-2);
    }
  }
  Canvas broken;
  broken.referenceResolution = {0, 0};
  // A zero reference would divide by zero, so the scale falls back to 1; a zero screen must
  // likewise still give a finite size.
  EXPECT_EQ(broken.ScaleFactor(1080, 1920), 1);
  EXPECT_TRUE(std::isfinite(Canvas().Size(0, 0).x));
}

TEST(RectTransform, AnchorsPivotAndPosition) {
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, pos, sizeDelta;
    Rect expect;  // in a 1000 x 800 parent with a centred pivot
  } cases[] = {
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {10, 20},
       {100, 50},
       {-40, -5, 100, 50}},
      {"stretched, inset",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-20, -40},
       {-490, -380, 980, 760}},
      {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {15, -15}, {100, 100}, {-485, 285, 100, 100}},
      {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 120}, {-500, -370, 1000, 120}},
      {"negative size",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {-10, 50},
       {0, -25, 0, 50}},
  };
  for (const Case& c : cases) {
    RectTransform rt;
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.SetAnchoredPosition(c.pos);
    rt.sizeDelta = c.sizeDelta;
    // The size is the anchor span plus sizeDelta, and the pivot sits at the anchor point plus the
    // position. For "bottom strip" the width is 1000 + 0, and the bottom edge is -400 + 30 = -370.
    // For "negative size" the width of -10 is clamped to 0.
    ExpectRect(rt.LocalRect({1000, 800}), c.expect.x, c.expect.y, c.expect.width, c.expect.height,
               c.what);
  }
  // A parent pivoted at its lower-left corner shifts everything by half its size.
  RectTransform rt;
  // An untouched transform is a centred 100 x 100 box: 500 - 50 = 450 and 400 - 50 = 350.
  ExpectRect(rt.LocalRect({1000, 800}, {0, 0}), 450, 350, 100, 100);
}

TEST(RectTransform, OffsetsMoveTheCorners) {
  UiScene s;
  Node* canvas = s.AddCanvas("Canvas");
  Node* bar = s.AddBox("Bar", canvas, {0, 0}, {300, 40});
  Node* fill = s.AddBox("Fill", bar, {0, 0}, {0, 0});
  RectTransform& rt = *fill->GetComponent<RectTransform>();
  rt.SetAnchorsStretched({0, 0}, {1, 1});
  ExpectRect(rt.rect(), -150, -20, 300, 40, "stretched over the bar");
  // Pulling the right edge in by 210 leaves 300 - 210 = 90 units, and the left edge stays where it
  // was.
  rt.SetOffsetMax({-210, 0});  // a bar at 30 %
  EXPECT_EQ(rt.offsetMax(), Vec2(-210, 0));
  EXPECT_EQ(rt.offsetMin(), Vec2(0, 0));
  ExpectRect(ui::CanvasRect(*fill, 1080, 1920), 540 - 150, 960 - 20, 90, 40,
             "fill from the left edge");
  // The lower-left corner moves while the upper-right one holds: 90 - 10 = 80 wide and 40 - 5 = 35
  // high.
  rt.SetOffsetMin({10, 5});
  EXPECT_NEAR(rt.size().x, 80, 1e-3);
  EXPECT_NEAR(rt.size().y, 35, 1e-3);
}

TEST(UiLayout, NestedRectsInCanvasUnitsAndPixels) {
  UiScene s(1536, 2048);
  Node* canvasNode = s.AddCanvas("Canvas");
  canvasNode->GetComponent<Canvas>()->matchWidthOrHeight = 1;  // 1440 x 1920 units
  Node* panel = s.AddBox("Panel", canvasNode, {0, 0}, {0, 0});
  panel->GetComponent<RectTransform>()->SetAnchorsStretched({0, 0}, {1, 1});
  Node* corner = s.AddBox("Corner", panel, {-20, -20}, {200, 100});
  RectTransform& c = *corner->GetComponent<RectTransform>();
  // Anchor and pivot share the top-right corner, so the position is the inset of that corner: the
  // right edge is at 1440 - 20 and the left edge 200 further in, at 1220.
  c.anchorMin = c.anchorMax = c.pivot = {1, 1};
  ExpectRect(ui::CanvasRect(*corner, 1536, 2048), 1440 - 220, 1920 - 120, 200, 100);
  const float k = 2048.0f / 1920;
  ScreenRect px = ui::PixelRect(*corner, 1536, 2048);
  EXPECT_NEAR(px.x, (1440 - 220) * k, 1e-2);
  EXPECT_NEAR(px.width, 200 * k, 1e-2);
  // Flipping the origin measures from the top of the screen to the top edge of the box, which is
  // the 20-unit inset, about 21.3 pixels.
  ScreenRect top = ui::TopLeftOrigin(px, 2048);
  EXPECT_NEAR(top.y, 20 * k, 1e-2);
  // A node outside any canvas gives an empty rectangle rather than an error.
  Rect outside = ui::CanvasRect(*s.engine.scene.CreateNode("Loose"), 1536, 2048);
  EXPECT_EQ(outside.width, 0);
}

TEST(UiLayout, ScaleAndRotationTurnAboutThePivot) {
  UiScene s;
  Node* canvas = s.AddCanvas("Canvas");
  Node* centred = s.AddBox("Centred", canvas, {0, 0}, {200, 100});
  centred->SetLocalScale({2, 2, 1});
  ExpectRect(ui::CanvasRect(*centred, 1080, 1920), 540 - 200, 960 - 100, 400, 200,
             "grows about its centre");
  Node* cornered = s.AddBox("Cornered", canvas, {0, 0}, {200, 100});
  cornered->GetComponent<RectTransform>()->pivot = {0, 0};
  cornered->SetLocalScale({2, 2, 1});
  // The pivot is now the lower-left corner, so that corner stays on the canvas centre and the box
  // grows up and to the right.
  ExpectRect(ui::CanvasRect(*cornered, 1080, 1920), 540, 960, 400, 200, "grows from its corner");
  centred->SetLocalScale({1, 1, 1});
  centred->SetLocalEulerAngles({0, 0, 90});
  // The result is the upright box around the turned corners, so width and height change places.
  ExpectRect(ui::CanvasRect(*centred, 1080, 1920), 540 - 50, 960 - 100, 100, 200, "a quarter turn");
}

TEST(UiLayout, LocalPositionAndAnchoredPositionAreOne) {
  UiScene s;
  Node* canvas = s.AddCanvas("Canvas");
  Node* finger = s.AddBox("Finger", canvas, {0, -300}, {50, 50});
  RectTransform& rt = *finger->GetComponent<RectTransform>();
  EXPECT_EQ(finger->localPosition(), Vec3(0, -300, 0));
  finger->SetLocalPosition({-100, finger->localPosition().y, 0});  // what a tween of x does
  EXPECT_EQ(rt.anchoredPosition(), Vec2(-100, -300));
  EXPECT_NEAR(ui::CanvasRect(*finger, 1080, 1920).x, 540 - 100 - 25, 1e-3);
  // No setter runs here, so both the layout and localPosition have to read this field rather than
  // a copy made earlier.
  rt.anchoredPosition3D = {0, 284.71f, 0};  // a field written directly
  EXPECT_NEAR(ui::CanvasRect(*finger, 1080, 1920).y, 960 + 284.71f - 25, 1e-3);
  EXPECT_EQ(finger->localPosition(), Vec3(0, 284.71f, 0));
}

TEST(UiLayout, SafeAreaAnchorsCoverTheSafeArea) {
  UiScene s(1080, 2340);
  s.engine.input.SetSafeArea({0, 80, 1080, 2170});
  Node* canvas = s.AddCanvas("Canvas");
  Node* panel = s.AddBox("Panel", canvas, {0, 0}, {0, 0});
  Vec2 lo, hi;
  ui::SafeAreaAnchors(s.engine.input, lo, hi);
  // Anchors are fractions of the screen: the area starts 80 pixels up and ends at 80 + 2170 =
  // 2250, leaving 90 pixels at the top.
  EXPECT_NEAR(lo.y, 80.0f / 2340, 1e-6);
  EXPECT_NEAR(hi.y, 2250.0f / 2340, 1e-6);
  EXPECT_EQ(lo.x, 0);
  EXPECT_EQ(hi.x, 1);
  panel->GetComponent<RectTransform>()->SetAnchorsStretched(lo, hi);
  // Going back to pixels must return the area that was set.
  ScreenRect px = ui::PixelRect(*panel, 1080, 2340);
  EXPECT_NEAR(px.y, 80, 1e-2);
  EXPECT_NEAR(px.height, 2170, 1e-2);
  EXPECT_NEAR(px.width, 1080, 1e-2);
}

}  // namespace
}  // namespace hf
