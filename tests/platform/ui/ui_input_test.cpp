/*
 * Checks which node a pointer position reaches and what a button is told about a press. Hit tests
 * query the input system directly, while the event tests queue pointer input and run frames so
 * that the system delivers it to a recording button. The default screen gives a canvas scale of 1,
 * so pixels and canvas units are the same number here. The last test lists the pressable buttons
 * with their screen rectangles and whether a press at their centre would reach them.
 */
#include <gtest/gtest.h>

#include "platform/ui/button_list.h"
#include "ui_test_scene.h"

namespace hf {
namespace {

using test::RecordingButton;
using test::UiScene;

// Canvas centre on a 1080 x 1920 screen.
const Vec2 kCentre{540, 960};

TEST(UiHitTest, FrontMostAcrossCanvasesAndSiblings) {
  UiScene s;
  Node* far = s.AddCanvas("Far", 100);
  Node* near = s.AddCanvas("Near", 30);
  Node* a = s.AddBox("A", far, {0, 0}, {200, 200});
  Node* b = s.AddBox("B", near, {0, 0}, {200, 200});
  a->AddComponent<Button>();
  b->AddComponent<Button>();
  EXPECT_EQ(s.ui.HitTest(s.engine, kCentre).target, b) << "the nearer canvas is in front";
  // A lower order puts the canvas behind, even though it is nearer.
  near->GetComponent<Canvas>()->sortingOrder = -1;
  EXPECT_EQ(s.ui.HitTest(s.engine, kCentre).target, a) << "sorting order outranks distance";
  near->GetComponent<Canvas>()->sortingOrder = 0;
  near->SetActive(false);
  EXPECT_EQ(s.ui.HitTest(s.engine, kCentre).target, a) << "a hidden canvas takes nothing";

  // Within one canvas the later sibling is in front, and a child in front of its parent.
  Node* c = s.AddBox("C", far, {50, 0}, {200, 200});
  EXPECT_EQ(s.ui.HitTest(s.engine, kCentre).target, c);
  // The first sibling is the rearmost, so A comes out in front of C.
  c->SetSiblingIndex(0);
  EXPECT_EQ(s.ui.HitTest(s.engine, kCentre).target, a);
  Node* child = s.AddBox("Child", a, {0, 0}, {50, 50});
  // The hit keeps two answers: the node that was struck, and the button found by going up from it.
  UiHit hit = s.ui.HitTest(s.engine, kCentre);
  EXPECT_EQ(hit.target, child);
  EXPECT_EQ(hit.button, a->GetComponent<Button>()) << "a child's hit presses its button";
  EXPECT_EQ(s.ui.HitTest(s.engine, {10, 10}).target, nullptr);
}

TEST(UiHitTest, RaycastTargetsActiveNodesAndScale) {
  UiScene s;
  Node* canvas = s.AddCanvas("Canvas");
  Node* button = s.AddBox("Button", canvas, {0, 0}, {200, 200});
  button->AddComponent<Button>();
  Node* cover = s.AddBox("Cover", canvas, {0, 0}, {400, 400});
  // The cover has no button of its own or above it, and the search does not carry on to the nodes
  // behind.
  UiHit hit = s.ui.HitTest(s.engine, kCentre);
  EXPECT_EQ(hit.target, cover);
  EXPECT_EQ(hit.button, nullptr) << "an image in front blocks the button";
  cover->GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(s.ui.HitTest(s.engine, kCentre).button, button->GetComponent<Button>());
  cover->GetComponent<Image>()->raycastTarget = true;
  cover->SetActive(false);
  EXPECT_EQ(s.ui.HitTest(s.engine, kCentre).target, button);

  button->SetLocalScale({0, 0, 1});  // popping in: not there yet
  EXPECT_EQ(s.ui.HitTest(s.engine, kCentre).target, nullptr);
  button->SetLocalScale({2, 2, 1});
  // 150 pixels from the centre lies beyond the half width of 100 but within the doubled 200.
  EXPECT_EQ(s.ui.HitTest(s.engine, kCentre + Vec2(150, 0)).target, button)
      << "scaled up, hit wider";
  button->SetLocalScale({1, 1, 1});
  EXPECT_EQ(s.ui.HitTest(s.engine, kCentre + Vec2(150, 0)).target, nullptr);
}

class ButtonEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    Node* canvas = s.AddCanvas("Canvas");
    node = s.AddBox("Button", canvas, {0, 0}, {200, 200});
    button = &node->AddComponent<RecordingButton>();
    s.engine.scene.Load();
  }
  // The counts are totals since the test began, so a later call repeats the earlier numbers when
  // nothing new should have happened.
  void Expect(int downs, int ups, int clicks) {
    EXPECT_EQ(button->downs, downs);
    EXPECT_EQ(button->ups, ups);
    EXPECT_EQ(button->clicks, clicks);
  }
  UiScene s;
  Node* node = nullptr;
  RecordingButton* button = nullptr;
};

TEST_F(ButtonEvents, ReleaseOverTheButtonClicks) {
  s.Down(kCentre);
  Expect(1, 0, 0);
  EXPECT_TRUE(button->pressed());
  s.Move(kCentre + Vec2(60, 0));  // still over it
  s.Up(kCentre + Vec2(60, 0));
  // The release is 60 from the centre, within the half width of 100, so the press ends with both
  // an up and a click.
  Expect(1, 1, 1);
  EXPECT_FALSE(button->pressed());
}

TEST_F(ButtonEvents, ReleaseElsewhereDoesNotClick) {
  s.Down(kCentre);
  s.Move({100, 100});
  s.Up({100, 100});
  Expect(1, 1, 0);
  s.Down({100, 100});  // a press that starts outside never reaches it
  s.Move(kCentre);
  s.Up(kCentre);
  Expect(1, 1, 0);
}

TEST_F(ButtonEvents, NotInteractableOrHiddenGetsNothing) {
  button->interactable = false;
  s.Tap(kCentre);
  Expect(0, 0, 0);
  button->interactable = true;
  s.Down(kCentre);
  // Hiding the node in mid-press drops the press: the release brings neither an up nor a click,
  // yet the pressed state must still clear.
  node->SetActive(false);  // the press hid it
  s.Up(kCentre);
  Expect(1, 0, 0);
  EXPECT_FALSE(button->pressed());
}

TEST_F(ButtonEvents, TapWithinOneFrame) {
  // Both events are queued before a single frame runs, so neither may overwrite the other. The Tap
  // helper would spread them over two frames.
  s.engine.input.PushDown(kCentre);
  s.engine.input.PushUp(kCentre);
  s.engine.RunFrame();
  Expect(1, 1, 1);
}

TEST(ButtonList, FrontToBackWithPixelRects) {
  UiScene s;
  Node* back = s.AddCanvas("Back", 100);
  Node* front = s.AddCanvas("Front", 30);
  Node* play = s.AddBox("Play", back, {0, 0}, {200, 100});
  play->AddComponent<Button>();
  Node* shop = s.AddBox("Shop", front, {0, -500}, {100, 100});
  shop->AddComponent<Button>();
  Node* off = s.AddBox("Off", front, {0, 500}, {100, 100});
  off->AddComponent<Button>().interactable = false;
  // Without a button the cover is not listed, but as an image it still takes the hit at Play's
  // centre.
  s.AddBox("Cover", front, {0, 0}, {50, 50});  // covers Play's centre

  std::vector<ButtonInfo> list;
  ListPressableButtons(s.engine, list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, "Shop");
  EXPECT_EQ(list[0].path, "Front/Shop");
  EXPECT_TRUE(list[0].reachable);
  // The box is centred at 960 - 500 = 460, so its bottom edge is at 410. Its top edge at 510
  // becomes 1920 - 510 = 1410 when measured from the top of the screen.
  EXPECT_NEAR(list[0].pixels.y, 960 - 500 - 50, 1e-2);
  EXPECT_NEAR(list[0].pixelsTopLeft.y, 1920 - (960 - 500 + 50), 1e-2);
  EXPECT_EQ(list[1].name, "Play");
  EXPECT_FALSE(list[1].reachable) << "covered at its centre";
}

}  // namespace
}  // namespace hf
